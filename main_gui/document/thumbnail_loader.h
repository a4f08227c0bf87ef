// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once


#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <QThreadPool>

namespace vistaloom {

// Decodes small previews of image files on background threads through the
// engine's decode_photo_thumbnail, so they show the picture as the video does
// (upright, every format the engine reads) and large photos cost little;
// a clip's is its upright frame at its in point (its first by default)
// with its length on it ("0:07").
// Results come back as signals carrying the photo's id, so they land on
// its row wherever it has moved meanwhile.
class ThumbnailLoader : public QObject {
    Q_OBJECT
public:
    explicit ThumbnailLoader(QSize bounds, QObject* parent = nullptr);
    // Drops queued requests and waits for the ones being decoded.
    ~ThumbnailLoader() override;

    using PhotoId = quint64;

    // Decodes `path`'s thumbnail for the photo `id`; a clip's at `at`
    // seconds of its own time.
    void request(PhotoId id, const QString& path, double at = 0);

    struct Thumbnail {
        QImage image;  // null when the file cannot be read
        QString error; // the failure's sentence when it cannot
        QString notice; // what the video does with it otherwise, such as cutting a clip
        bool moving = false;  // a moving photo whose video plays (its thumbnail marked "LIVE")
        double video_seconds = 0;  // a clip's own length
    };
    // Decodes `path` at a size within `bounds` (a clip's frame at `at`);
    // safe on any thread.
    static Thumbnail load(const QString& path, QSize bounds, double at = 0);

signals:
    // Emitted from a background thread; receivers get it queued.
    void thumbnail_ready(quint64 id, const QImage& image);
    void thumbnail_failed(quint64 id, const QString& reason);
    // After thumbnail_ready, for a file the video uses other than whole.
    void thumbnail_notice(quint64 id, const QString& notice);
    // After thumbnail_ready, for a moving photo whose video plays.
    void thumbnail_moving(quint64 id);
    // After thumbnail_ready, for a clip: its own length.
    void thumbnail_length(quint64 id, double seconds);

private:
    void decode(PhotoId id, const QString& path, double at);

    QSize bounds_;
    QThreadPool pool_;
};

}  // namespace vistaloom
