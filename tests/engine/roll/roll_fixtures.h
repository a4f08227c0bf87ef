// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPainter>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "support/exif_files.h"

namespace vistaloom::test_support {

// A scene of its own for each seed: soft shapes over a gradient, with a
// camera's grain, so that it is sharp at any size and unlike other seeds.
inline QImage roll_scene(unsigned seed, int width = 800, int height = 600, int shift = 0) {
    std::mt19937 random(seed);
    QImage image(width, height, QImage::Format_RGB888);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, height);
    sky.setColorAt(0, QColor::fromHsv(int(random() % 360), 120, 220));
    sky.setColorAt(1, QColor::fromHsv(int(random() % 360), 160, 90));
    painter.fillRect(image.rect(), sky);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 14; ++i) {
        painter.setBrush(QColor::fromHsv(int(random() % 360), int(random() % 200 + 55), int(random() % 200 + 55)));
        const int w = int(random() % (width / 3)) + 20, h = int(random() % (height / 3)) + 20;
        painter.drawEllipse(int(random() % width) - w / 2 + shift, int(random() % height) - h / 2, w, h);
    }
    painter.end();
    std::uniform_int_distribution<int> grain(-12, 12);
    for (int y = 0; y < height; ++y) {
        uchar* row = image.scanLine(y);
        for (int x = 0; x < 3 * width; ++x) row[x] = uchar(std::clamp(row[x] + grain(random), 0, 255));
    }
    return image;
}

// The picture as a lens out of focus shows it: shrunk by `factor` and grown back.
inline QImage out_of_focus(const QImage& image, int factor) {
    return image.scaled(image.width() / factor, image.height() / factor, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .scaled(image.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB888);
}

inline QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 90);
    return bytes;
}

// A camera's JPEG of `image`, taken at `date` ("YYYY:MM:DD HH:MM:SS"; none when empty).
inline QByteArray camera_jpeg(const QImage& image, std::string_view date, std::string_view offset = {}) {
    return jpeg_with_exif(encoded(image, "jpeg"), camera_exif_block(date, offset));
}

inline std::string write_file(const std::filesystem::path& path, const QByteArray& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(bytes.constData(), bytes.size());
    return path.string();
}

}  // namespace vistaloom::test_support
