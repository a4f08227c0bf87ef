// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <optional>

#include <QString>

#include <vistaloom/project_file.h>

namespace vistaloom {

// The work kept against a crash: the slideshow as a project, with the path
// of the project it belongs to (empty for one never saved). Written whole or
// not at all; a clean exit removes it.
struct Recovery {
    Slideshow slideshow;
    QString project_path;
};

// Writes `recovery` to `path` atomically; false when it cannot.
bool write_recovery(const QString& path, const Recovery& recovery);

// The recovery at `path`: none when there is no file; throws ProjectError
// for one that cannot be read.
std::optional<Recovery> read_recovery(const QString& path);

// Moves a damaged recovery out of the way, beside it, under a name of its
// own ("recovery-damaged-{time}.vistaloom"); returns that name.
QString set_aside(const QString& path);

}  // namespace vistaloom
