#include "thumbnail_loader.h"

#include <algorithm>

#include <QImageReader>
#include <QThread>

#include <vistaloom/thumbnails.h>

namespace vistaloom {

ThumbnailLoader::ThumbnailLoader(QSize bounds, QObject* parent)
    : QObject(parent), bounds_(bounds) {
    // Two decoders keep the window responsive without taking every core.
    pool_.setMaxThreadCount(std::clamp(QThread::idealThreadCount(), 1, 2));
    // Formats that cannot decode at a reduced size are read whole; large
    // photos must not hit Qt's default memory limit before the engine's own.
    allow_large_images();
}

ThumbnailLoader::~ThumbnailLoader() {
    pool_.clear();
    pool_.waitForDone();
}

void ThumbnailLoader::request(const QString& path) {
    pool_.start([this, path] { decode(path); });
}

QSize ThumbnailLoader::scaled_size(QSize source, QSize bounds) {
    if (source.width() <= bounds.width() && source.height() <= bounds.height()) return source;
    QSize fitted = source.scaled(bounds, Qt::KeepAspectRatio);
    return fitted.expandedTo(QSize(1, 1));
}

ThumbnailLoader::Thumbnail ThumbnailLoader::load(const QString& path, QSize bounds) {
    QImageReader reader(path);
    // The video shows images as stored, without their orientation tag; so do
    // the thumbnails.
    reader.setAutoTransform(false);
    const QSize full = reader.size();
    if (full.isValid()) reader.setScaledSize(scaled_size(full, bounds));
    QImage image = reader.read();
    if (image.isNull()) return {QImage(), reader.errorString()};
    // Formats that cannot decode at a reduced size come back whole.
    if (image.width() > bounds.width() || image.height() > bounds.height())
        image = image.scaled(bounds, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return {std::move(image), QString()};
}

void ThumbnailLoader::decode(const QString& path) {
    Thumbnail thumbnail = load(path, bounds_);
    if (thumbnail.image.isNull())
        emit thumbnail_failed(path, thumbnail.error);
    else
        emit thumbnail_ready(path, thumbnail.image);
}

}  // namespace vistaloom
