// SPDX-License-Identifier: GPL-2.0-or-later
// A 12-megapixel 8-bit HEIC photo, as phones save by default, fitted to the
// canvas: libheif's HEVC decode and the fit.
#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QImage>

#include <string>

#include "support/heif_files.h"
#include "support/test_images.h"
#include <vistaloom/video_engine.h>

namespace vistaloom {
namespace {

// A 4000 × 3000 photo-like HEIC, made once per run. Quality 40 spends about
// what a phone spends on a 12-megapixel photo (2–3 MB).
const std::string& heic_photo() {
    static const test_support::ImageFiles files;
    static const std::string path = [] {
        const FramePtr photo = test_support::photo_like_frame(3, 4000, 3000);
        const QImage image(photo->data(), photo->width(), photo->height(), photo->stride(),
                           QImage::Format_RGB888);
        test_support::HeifEncoding encoding;
        encoding.quality = 40;
        const QByteArray bytes = test_support::encode_heif(test_support::heif_picture(image), encoding);
        return files.write("photo.heic", bytes);
    }();
    return path;
}

void BM_ProcessImageHeic12mp(benchmark::State& state) {
    const std::string& path = heic_photo();
    const VideoEngine engine;
    for (auto _ : state) {
        FramePtr frame = engine.process_image(path, "fit");
        benchmark::DoNotOptimize(frame->data());
    }
    state.counters["file_MB"] = static_cast<double>(QFileInfo(QString::fromStdString(path)).size()) / 1e6;
}
BENCHMARK(BM_ProcessImageHeic12mp)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace vistaloom
