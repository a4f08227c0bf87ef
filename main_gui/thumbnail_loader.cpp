// SPDX-License-Identifier: GPL-2.0-or-later
#include "thumbnail_loader.h"

#include <algorithm>
#include <exception>
#include <memory>

#include <QThread>

#include "failure_text.h"
#include <vistaloom/rgb_image.h>
#include <vistaloom/thumbnails.h>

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

void ThumbnailLoader::request(PhotoId id, const QString& path) {
    pool_.start([this, id, path] { decode(id, path); });
}

ThumbnailLoader::Thumbnail ThumbnailLoader::load(const QString& path, QSize bounds) {
    try {
        auto pixels = std::make_unique<RgbImage>(
            decode_thumbnail(path.toStdString(), bounds.width(), bounds.height()));
        // The QImage takes the engine's pixels over as they are.
        QImage image(pixels->data(), pixels->width(), pixels->height(), pixels->stride(),
                     QImage::Format_RGB888, [](void* owned) { delete static_cast<RgbImage*>(owned); },
                     pixels.get());
        if (image.isNull()) return {QImage(), failure_sentence(ErrorKind::internal, path)};
        pixels.release();
        return {std::move(image), QString()};
    } catch (...) {
        return {QImage(), describe_failure(std::current_exception()).sentence};
    }
}

void ThumbnailLoader::decode(PhotoId id, const QString& path) {
    Thumbnail thumbnail = load(path, bounds_);
    if (thumbnail.image.isNull())
        emit thumbnail_failed(id, thumbnail.error);
    else
        emit thumbnail_ready(id, thumbnail.image);
}

}  // namespace vistaloom
