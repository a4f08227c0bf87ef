// SPDX-License-Identifier: GPL-2.0-or-later
// Cost of one row thumbnail for a 12-megapixel photo: the reduced-size
// decode the list uses, against decoding the whole photo and scaling it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <random>
#include <stdexcept>

#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

#include "document/thumbnail_loader.h"

namespace {

constexpr QSize THUMBNAIL_BOUNDS(64, 64);

// A 4000 × 3000 picture with smooth gradients and fine noise, so the
// encoders work about as hard as on a photo.
QImage photo_like() {
    QImage image(4000, 3000, QImage::Format_RGB888);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> noise(-12, 12);
    for (int y = 0; y < image.height(); ++y) {
        std::uint8_t* row = image.scanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            row[3 * x] = static_cast<std::uint8_t>(std::clamp(x * 255 / 4000 + noise(random), 0, 255));
            row[3 * x + 1] = static_cast<std::uint8_t>(std::clamp(y * 255 / 3000 + noise(random), 0, 255));
            row[3 * x + 2] = static_cast<std::uint8_t>(std::clamp(128 + noise(random), 0, 255));
        }
    }
    return image;
}

// The photo written once per format, kept for the whole program.
const QString& photo_file(const char* format) {
    static QTemporaryDir dir;
    static const QImage photo = photo_like();
    static std::map<std::string, QString> paths;
    auto [it, added] = paths.try_emplace(format);
    if (added) {
        it->second = dir.filePath(QStringLiteral("photo.") + QString::fromLatin1(format));
        if (!photo.save(it->second, format, 90)) throw std::runtime_error("cannot write the photo");
    }
    return it->second;
}

void thumbnail_reduced_decode(benchmark::State& state, const char* format) {
    const QString& path = photo_file(format);
    for (auto _ : state) {
        auto thumbnail = vistaloom::ThumbnailLoader::load(path, THUMBNAIL_BOUNDS);
        benchmark::DoNotOptimize(thumbnail.image.constBits());
    }
}

void thumbnail_full_decode_then_scale(benchmark::State& state, const char* format) {
    const QString& path = photo_file(format);
    for (auto _ : state) {
        QImage scaled = QImageReader(path).read().scaled(THUMBNAIL_BOUNDS, Qt::KeepAspectRatio,
                                                         Qt::SmoothTransformation);
        benchmark::DoNotOptimize(scaled.constBits());
    }
}

}  // namespace

BENCHMARK_CAPTURE(thumbnail_reduced_decode, jpeg_12mp, "jpg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(thumbnail_full_decode_then_scale, jpeg_12mp, "jpg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(thumbnail_reduced_decode, png_12mp, "png")->Unit(benchmark::kMillisecond);
