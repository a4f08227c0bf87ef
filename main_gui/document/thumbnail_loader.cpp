// SPDX-License-Identifier: GPL-2.0-or-later
#include "document/thumbnail_loader.h"

#include <algorithm>
#include <exception>
#include <memory>

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QThread>

#include "texts/failure_text.h"
#include "texts/moving_photo_text.h"
#include <vistaloom/clip_thumbnail.h>
#include <vistaloom/clip_types.h>
#include <vistaloom/rgb_image.h>
#include <vistaloom/photo_thumbnail.h>
#include "texts/window_texts.h"
#include "document/rgb_qimage.h"

namespace vistaloom {

ThumbnailLoader::ThumbnailLoader(QSize bounds, QObject* parent)
    : QObject(parent), bounds_(bounds) {
    // Two decoders keep the window responsive without taking every core.
    pool_.setMaxThreadCount(std::clamp(QThread::idealThreadCount(), 1, 2));
}

ThumbnailLoader::~ThumbnailLoader() {
    pool_.clear();
    pool_.waitForDone();
}

void ThumbnailLoader::request(PhotoId id, const QString& path, double at) {
    pool_.start([this, id, path, at] { decode(id, path, at); });
}

namespace {

// The clip's frame at `at` with its length in the lower right corner, light
// on a dark band so it reads over any picture.
ThumbnailLoader::Thumbnail clip_thumbnail(const QString& path, QSize bounds, double at) {
    const ClipThumbnail clip = decode_clip_thumbnail(path.toStdString(), bounds.width(), bounds.height(), at);
    const RgbImage& pixels = clip.picture;
    QImage image = qimage_of(pixels);
    QPainter painter(&image);
    const QString length = QString::fromStdString(clip_length_text(clip.seconds));
    // A quarter of the picture's height, smaller where a clip filmed upright
    // leaves too narrow a picture for the whole length.
    QFont font = painter.font();
    font.setBold(true);
    for (int size = std::max(8, image.height() / 4); size >= 6; --size) {
        font.setPixelSize(size);
        if (QFontMetrics(font).boundingRect(length).width() + 4 <= image.width()) break;
    }
    painter.setFont(font);
    const QRect text = painter.fontMetrics().boundingRect(length).adjusted(-2, 0, 2, 0);
    const QRect band(image.width() - text.width(), image.height() - text.height(), text.width(), text.height());
    painter.fillRect(band, QColor(0, 0, 0, 160));
    painter.setPen(Qt::white);
    painter.drawText(band, Qt::AlignCenter, length);
    painter.end();
    ThumbnailLoader::Thumbnail thumbnail{std::move(image), QString(), QString()};
    thumbnail.video_seconds = clip.seconds;
    if (clip.seconds > MAX_CLIP_SECONDS) {
        thumbnail.notice = texts::clip_over_a_minute();
    }
    return thumbnail;
}

}  // namespace

ThumbnailLoader::Thumbnail ThumbnailLoader::load(const QString& path, QSize bounds, double at) {
    try {
        if (is_clip_path(path.toStdString())) return clip_thumbnail(path, bounds, at);
        // The file read once for its picture and its motion.
        PhotoThumbnail photo = decode_photo_thumbnail(path.toStdString(), bounds.width(), bounds.height());
        auto pixels = std::make_unique<RgbImage>(std::move(photo.picture));
        // The QImage takes the engine's pixels over as they are.
        QImage image(pixels->data(), pixels->width(), pixels->height(), pixels->stride(),
                     QImage::Format_RGB888, [](void* owned) { delete static_cast<RgbImage*>(owned); },
                     pixels.get());
        if (image.isNull()) return {QImage(), failure_sentence(ErrorKind::internal, path), QString()};
        pixels.release();
        if (photo.motion.plays()) return {with_live_mark(std::move(image)), QString(), QString(), true};
        return {std::move(image), QString(), motion_fault_sentence(photo.motion.fault)};
    } catch (...) {
        return {QImage(), describe_failure(std::current_exception()).sentence, QString()};
    }
}

void ThumbnailLoader::decode(PhotoId id, const QString& path, double at) {
    Thumbnail thumbnail = load(path, bounds_, at);
    if (thumbnail.image.isNull())
        emit thumbnail_failed(id, thumbnail.error);
    else
        emit thumbnail_ready(id, thumbnail.image);
    if (!thumbnail.notice.isEmpty()) emit thumbnail_notice(id, thumbnail.notice);
    if (thumbnail.moving) emit thumbnail_moving(id);
    if (thumbnail.video_seconds > 0) emit thumbnail_length(id, thumbnail.video_seconds);
}

}  // namespace vistaloom
