// SPDX-License-Identifier: GPL-2.0-or-later
// A very large photo (200 megapixels from a phone) fitted to the canvas, and
// what decoding it at a reduced size (JPEG's scaled IDCT) changes in the
// fitted frame against a full decode.
//
// The photo comes from bench/large_photo_bench.sh (or any JPEG) through
// $VISTALOOM_LARGE_PHOTO; without it these benchmarks are skipped.
#include <benchmark/benchmark.h>

#include <QImage>

#include <cstdlib>
#include <string>

#include "image_decoder.h"
#include "support/pattern_frames.h"
#include "support/test_images.h"
#include <vistaloom/video_engine.h>

namespace vistaloom {
namespace {

const char* large_photo() { return std::getenv("VISTALOOM_LARGE_PHOTO"); }

void BM_ProcessImageLargePhoto(benchmark::State& state, const char* mode) {
    if (large_photo() == nullptr) return state.SkipWithError("set VISTALOOM_LARGE_PHOTO to a JPEG");
    const VideoEngine engine;
    for (auto _ : state) {
        FramePtr frame = engine.process_image(large_photo(), mode);
        benchmark::DoNotOptimize(frame->data());
    }
}
BENCHMARK_CAPTURE(BM_ProcessImageLargePhoto, fit, "fit")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_CAPTURE(BM_ProcessImageLargePhoto, fill, "fill")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The fitted frame of the JPEG (decoded reduced where allowed) against the
// fitted frame of its full decode saved as an uncompressed BMP, which is
// never reduced. Reported as counters: mean and largest difference in levels.
void BM_ReducedDecodeDifference(benchmark::State& state, const char* mode) {
    if (large_photo() == nullptr) return state.SkipWithError("set VISTALOOM_LARGE_PHOTO to a JPEG");
    static const test_support::ImageFiles files;
    static const std::string full_path = [] {
        const RgbImage full = decode_image(large_photo());
        const QImage image(full.data(), full.width(), full.height(), full.stride(), QImage::Format_RGB888);
        return files.save(image, "full.bmp", "bmp");
    }();
    const VideoEngine engine;
    test_support::PixelDifference difference;
    for (auto _ : state) {
        const FramePtr reduced = engine.process_image(large_photo(), mode);
        const FramePtr full = engine.process_image(full_path, mode);
        difference = test_support::pixel_difference(reduced->bytes(), full->bytes());
    }
    state.counters["mean_levels"] = difference.mean;
    state.counters["max_levels"] = difference.max;
}
BENCHMARK_CAPTURE(BM_ReducedDecodeDifference, fit, "fit")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_ReducedDecodeDifference, fill, "fill")->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace vistaloom
