#include "support/test_images.h"

#include <QFile>
#include <QImage>
#include <QImageWriter>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <stdexcept>

namespace vistaloom::test_support {

RgbImage photo_like(int width, int height) {
    RgbImage image(width, height);
    std::uint32_t noise = 12345;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            noise = noise * 1664525u + 1013904223u;
            const double gradient = 255.0 * x / std::max(1, width - 1);
            const double texture = 40.0 * std::sin(x * 0.9) * std::cos(y * 0.7);
            const bool inside_box = x > width / 3 && x < 2 * width / 3 && y > height / 4 && y < height / 2;
            const double jitter = static_cast<double>(noise >> 24) / 255.0 * 30.0 - 15.0;
            const double values[3] = {
                gradient * 0.8 + texture + jitter,
                (inside_box ? 220.0 : 40.0) + texture * 0.5 + jitter,
                255.0 * y / std::max(1, height - 1) - texture + jitter,
            };
            for (int c = 0; c < 3; ++c) {
                image.row(y)[3 * x + c] = static_cast<std::uint8_t>(std::clamp(values[c], 0.0, 255.0));
            }
        }
    }
    return image;
}

QImage photo_like_qimage(int width, int height) {
    const RgbImage pixels = photo_like(width, height);
    QImage image(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y) std::memcpy(image.scanLine(y), pixels.row(y), 3 * width);
    return image;
}

ImageFiles::ImageFiles() {
    if (!dir_.isValid()) throw std::runtime_error("cannot make a temporary folder");
}

std::string ImageFiles::path(const QString& name) const { return dir_.filePath(name).toStdString(); }

std::string ImageFiles::save(const QImage& image, const QString& name, const char* format,
                             int quality) const {
    QImageWriter writer(dir_.filePath(name), format ? QByteArray(format) : QByteArray());
    if (quality >= 0) writer.setQuality(quality);
    if (!writer.write(image)) {
        throw std::runtime_error("cannot save test image " + name.toStdString() + ": " +
                                 writer.errorString().toStdString());
    }
    return path(name);
}

std::string ImageFiles::write(const QString& name, const QByteArray& bytes) const {
    QFile file(dir_.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        throw std::runtime_error("cannot write test file " + name.toStdString());
    }
    return path(name);
}

QByteArray file_bytes(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + path);
    return file.readAll();
}

FramePtr photo_like_frame(unsigned seed, int width, int height) {
    RgbImage image(width, height);
    std::minstd_rand noise(seed);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = image.row(y);
        for (int x = 0; x < width; ++x) {
            const int grain = static_cast<int>(noise() % 32);
            row[3 * x] = static_cast<std::uint8_t>((x * 200 / width + grain + seed * 40) % 256);
            row[3 * x + 1] = static_cast<std::uint8_t>((y * 200 / height + grain) % 256);
            row[3 * x + 2] = static_cast<std::uint8_t>(((x + y) * 100 / (width + height) + 2 * grain) % 256);
        }
    }
    return make_frame(std::move(image));
}

QString write_image(const QTemporaryDir& dir, const QString& name, int width, int height,
                    QColor color) {
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(color);
    const QString path = dir.filePath(name);
    if (!image.save(path)) throw std::runtime_error("cannot write test image " + path.toStdString());
    return path;
}

QString write_garbage(const QTemporaryDir& dir, const QString& name) {
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write("this is not an image") < 0)
        throw std::runtime_error("cannot write test file " + path.toStdString());
    return path;
}

}  // namespace vistaloom::test_support
