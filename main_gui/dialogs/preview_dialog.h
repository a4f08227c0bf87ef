// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <memory>

#include <QDialog>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <vector>

#include <vistaloom/caption_style.h>
#include <vistaloom/covered_margins.h>
#include <vistaloom/modes.h>

class QLabel;
class QTimer;

namespace vistaloom {

class VideoEngine;

// The words the preview draws over the photos, as the video will.
struct PreviewText {
    QStringList captions;     // by image; a missing one is no caption
    bool date_stamp = false;  // each photo's shooting date, where it has one
    std::vector<CaptionStyle> styles = {};  // by image; a missing one is the default look
    CoveredMargins covered = {};  // what the destination's app covers
};

// Shows each image framed exactly as the video frames it, with its caption
// and shooting date as the video draws them, one at a time,
// stepping by hand or by itself 2.5 seconds after an image is shown,
// wrapping at both ends. Images are fitted on a thread of the dialog's own,
// so a large photo (or the search for faces) never holds up the window; the
// picture (or its failure) and the counter naming it change once the image
// is ready, and only then does the 2.5 seconds' wait begin.
class PreviewDialog : public QDialog {
    Q_OBJECT
public:
    PreviewDialog(QStringList images, std::shared_ptr<const VideoEngine> engine, QString mode,
                  Framing framing = Framing::center, PreviewText text = {},
                  QWidget* parent = nullptr);
    // Drops a fitting not yet begun and waits for the one under way.
    ~PreviewDialog() override;

    void next_img();
    void prev();

    // Read-only after construction, except `idx`; public so the window's
    // tests can see what is shown.
    const QStringList images;
    const std::shared_ptr<const VideoEngine> engine;
    const QString mode;
    const Framing framing;
    const PreviewText text;
    int idx = 0;
    QLabel* label = nullptr;
    QLabel* counter = nullptr;
    QTimer* timer = nullptr;

signals:
    // Image `index` is on show: its picture, or its failure's sentence.
    void shown(int index);

private:
    // The result of fitting one image, made on the fitting thread.
    struct Fitted {
        int index = 0;
        QImage picture;  // scaled into the picture area; null on a failure
        QString error;   // the failure's sentence
    };

    // Starts fitting image `idx` anew (nothing is cached); a fitting asked
    // for earlier and not yet begun is dropped.
    void _show();
    // On the interface thread: shows a result if it is still the one wanted.
    void _present(const Fitted& fitted);
    // Fits image `index` (any thread) and hands the result to _present.
    void _fit(int index, int request);

    int _request = 0;  // the latest request; older results are stale
    QThreadPool _fitting;
};

}  // namespace vistaloom
