// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/test_images.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <stdexcept>
#include <utility>

#include <vistaloom/engine_error.h>
#include "image_decoder.h"
#include "support/engine_failure.h"
#include "support/exif_files.h"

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

QByteArray jpeg_of(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    if (!writer.write(image)) throw std::runtime_error("cannot write the JPEG");
    return bytes;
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

std::string decode_error(const std::string& path) {
    const auto failure = engine_failure([&] { decode_image(path); });
    return failure ? failure->what() : "";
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

QByteArray with_orientation_tag(QByteArray jpeg, int orientation, bool little_endian) {
    QByteArray tiff;
    auto put = [&](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            const int shift = 8 * (little_endian ? i : bytes - 1 - i);
            tiff.append(char((value >> shift) & 0xFF));
        }
    };
    auto u16 = [&](std::uint32_t value) { put(value, 2); };
    auto u32 = [&](std::uint32_t value) { put(value, 4); };
    tiff.append(little_endian ? "II" : "MM");
    u16(42);
    u32(8);            // the first directory follows the header
    u16(1);            // one entry:
    u16(0x0112);       //   Orientation,
    u16(3);            //   SHORT,
    u32(1);            //   one value,
    u16(orientation);  //   held in the entry itself
    u16(0);
    u32(0);            // no next directory

    return jpeg_with_exif(std::move(jpeg), tiff);
}

QImage smooth_asymmetric_picture(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool block = x < width / 2 && y < height / 2;
            image.setPixel(x, y, qRgb(255 * x / (width - 1), block ? 220 : 40, 255 * y / (height - 1)));
        }
    }
    return image;
}

double mean_difference(const RgbImage& decoded, const QImage& expected) {
    double sum = 0;
    for (int y = 0; y < decoded.height(); ++y) {
        for (int x = 0; x < decoded.width(); ++x) {
            const QRgb want = expected.pixel(x, y);
            const std::uint8_t* got = decoded.row(y) + 3 * x;
            sum += std::abs(got[0] - qRed(want)) + std::abs(got[1] - qGreen(want)) + std::abs(got[2] - qBlue(want));
        }
    }
    return sum / (3.0 * decoded.width() * decoded.height());
}

QImage shown_upright(const QImage& stored, int orientation) {
    const QImage image = stored.convertToFormat(QImage::Format_RGB32);
    const QTransform clockwise = QTransform().rotate(90);
    const QTransform anticlockwise = QTransform().rotate(-90);
    switch (orientation) {
    case 2: return image.mirrored(true, false);
    case 3: return image.mirrored(true, true);
    case 4: return image.mirrored(false, true);
    case 5: return image.mirrored(true, false).transformed(anticlockwise);
    case 6: return image.transformed(clockwise);
    case 7: return image.mirrored(true, false).transformed(clockwise);
    case 8: return image.transformed(anticlockwise);
    default: return image;
    }
}

}  // namespace vistaloom::test_support
