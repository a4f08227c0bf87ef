// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>

#include <vistaloom/progress_sink.h>

namespace vistaloom {

// What the window shows for one report of a run: the bar's percent and the
// status line.
struct ProgressDisplay {
    int percent = 0;
    QString text;
    friend bool operator==(const ProgressDisplay&, const ProgressDisplay&) = default;
};

// The engine reports phases and counts; these are the words the window
// says for them.
ProgressDisplay progress_display(const Progress& progress);

// The status line for a notice; the bar stays where it is.
QString notice_text(ProgressNotice notice);
// The same for a notice about one file, named in it.
QString file_notice_text(ProgressNotice notice, const QString& file);

}  // namespace vistaloom
