// SPDX-License-Identifier: GPL-2.0-or-later
#include <benchmark/benchmark.h>

#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "image_decoder.h"
#include "prefetch_queue.h"
#include "process_image.h"
#include <vistaloom/video_engine.h>

namespace vistaloom {
namespace {

// A 4000 × 3000 photo-like JPEG (gradients, texture, edges, noise) at
// quality 90, made once per run.
const std::string& landscape_photo() {
    static QTemporaryDir dir;
    static const std::string path = [] {
        QImage photo(4000, 3000, QImage::Format_RGB888);
        std::uint32_t noise = 7;
        for (int y = 0; y < photo.height(); ++y) {
            uchar* row = photo.scanLine(y);
            for (int x = 0; x < photo.width(); ++x) {
                noise = noise * 1664525u + 1013904223u;
                const int grain = static_cast<int>(noise >> 28) - 8;
                const double wave = 30 * std::sin(x * 0.05) * std::cos(y * 0.03);
                const bool sky = y < 1200 + 200 * std::sin(x * 0.002);
                row[3 * x] = static_cast<uchar>(std::clamp((sky ? 90 : 60) + wave + grain, 0.0, 255.0));
                row[3 * x + 1] = static_cast<uchar>(std::clamp((sky ? 150 : 120) + wave + grain, 0.0, 255.0));
                row[3 * x + 2] = static_cast<uchar>(std::clamp((sky ? 230 : 50) - wave + grain, 0.0, 255.0));
            }
        }
        const QString file = dir.filePath("landscape.jpg");
        QImageWriter writer(file, "jpeg");
        writer.setQuality(90);
        if (!writer.write(photo)) throw std::runtime_error("cannot write the benchmark photo");
        return file.toStdString();
    }();
    return path;
}

void BM_ProcessImagePhoto(benchmark::State& state, const char* mode) {
    const std::string& path = landscape_photo();
    const VideoEngine engine;
    for (auto _ : state) {
        FramePtr frame = engine.process_image(path, mode);
        benchmark::DoNotOptimize(frame->data());
    }
}
BENCHMARK_CAPTURE(BM_ProcessImagePhoto, fit, "fit")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ProcessImagePhoto, fill, "fill")->Unit(benchmark::kMillisecond)->UseRealTime();

// Decoding alone: the part of process_image no kernel can speed up.
void BM_DecodePhoto(benchmark::State& state) {
    const std::string& path = landscape_photo();
    for (auto _ : state) {
        RgbImage image = decode_image(path);
        benchmark::DoNotOptimize(image.data());
    }
}
BENCHMARK(BM_DecodePhoto)->Unit(benchmark::kMillisecond)->UseRealTime();

// The load phase of a render: photos fitted two at a time ahead of the
// caller, as create_video loads them. The CPU time is the whole process's.
void BM_LoadPhotos(benchmark::State& state) {
    const std::string& path = landscape_photo();
    const auto count = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        PrefetchQueue loading(
            count, [&](std::size_t) { return fit_image(path, ResizeMode::fit, 1080, 1920); }, {2});
        for (std::size_t i = 0; i < count; ++i) benchmark::DoNotOptimize(loading.take(i)->data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadPhotos)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

}  // namespace
}  // namespace vistaloom
