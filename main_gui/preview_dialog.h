// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <memory>

#include <QDialog>
#include <QString>
#include <QStringList>

#include <vistaloom/modes.h>

class QLabel;
class QTimer;

namespace vistaloom {

class VideoEngine;

// Shows each image framed exactly as the video frames it, one at a time,
// stepping by hand or by itself every 2.5 seconds, wrapping at both ends.
class PreviewDialog : public QDialog {
    Q_OBJECT
public:
    PreviewDialog(QStringList images, std::shared_ptr<const VideoEngine> engine, QString mode,
                  Framing framing = Framing::center, QWidget* parent = nullptr);

    void next_img();
    void prev();

    // Read-only after construction, except `idx`; public so the window's
    // tests can see what is shown.
    const QStringList images;
    const std::shared_ptr<const VideoEngine> engine;
    const QString mode;
    const Framing framing;
    int idx = 0;
    QLabel* label = nullptr;
    QLabel* counter = nullptr;
    QTimer* timer = nullptr;

private:
    // Fits image `idx` anew (nothing is cached) and shows it scaled into the
    // picture area; a failure shows its message there instead.
    void _show();
};

}  // namespace vistaloom
