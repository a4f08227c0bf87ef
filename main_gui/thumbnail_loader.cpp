#include "thumbnail_loader.h"

#include <algorithm>

#include <QImageReader>
#include <QThread>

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

void ThumbnailLoader::request(const QString& path) {
    pool_.start([this, path] { decode(path); });
}

QSize ThumbnailLoader::scaled_size(QSize source, QSize bounds) {
    if (source.width() <= bounds.width() && source.height() <= bounds.height()) return source;
    QSize fitted = source.scaled(bounds, Qt::KeepAspectRatio);
    return fitted.expandedTo(QSize(1, 1));
}

void ThumbnailLoader::decode(const QString& path) {
    QImageReader reader(path);
    // The video shows images as stored, without their orientation tag; so do
    // the thumbnails.
    reader.setAutoTransform(false);
    const QSize full = reader.size();
    if (full.isValid()) reader.setScaledSize(scaled_size(full, bounds_));
    QImage image = reader.read();
    if (image.isNull()) {
        emit thumbnail_failed(path, reader.errorString());
        return;
    }
    // Formats that cannot decode at a reduced size come back whole.
    if (image.width() > bounds_.width() || image.height() > bounds_.height())
        image = image.scaled(bounds_, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    emit thumbnail_ready(path, image);
}

}  // namespace vistaloom
