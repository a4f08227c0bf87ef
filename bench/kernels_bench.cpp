// SPDX-License-Identifier: GPL-2.0-or-later
#include <benchmark/benchmark.h>

#include "gaussian_blur.h"
#include "lanczos_resample.h"
#include "nearest_resize.h"
#include "parallel.h"
#include <vistaloom/rgb_image.h>

namespace vistaloom {
namespace {

RgbImage textured(int width, int height) {
    RgbImage image(width, height);
    std::uint32_t state = 1;
    for (std::size_t i = 0; i < image.size_bytes(); ++i) {
        state = state * 1664525u + 1013904223u;
        image.data()[i] = static_cast<std::uint8_t>((i / 3 % 256) ^ (state >> 27));
    }
    return image;
}

void BM_GaussianBlurCanvas(benchmark::State& state) {
    const RgbImage canvas = textured(1080, 1920);
    const double sigma = static_cast<double>(state.range(0));
    for (auto _ : state) {
        RgbImage blurred = gaussian_blur(canvas.view(), sigma);
        benchmark::DoNotOptimize(blurred.data());
    }
}
// The same on one core: the cost when a pool already keeps every core busy,
// and a figure that other work on the machine disturbs less.
void BM_GaussianBlurCanvasOneCore(benchmark::State& state) {
    const RgbImage canvas = textured(1080, 1920);
    const double sigma = static_cast<double>(state.range(0));
    ScopedSerialKernels serial;
    for (auto _ : state) {
        RgbImage blurred = gaussian_blur(canvas.view(), sigma);
        benchmark::DoNotOptimize(blurred.data());
    }
}
BENCHMARK(BM_GaussianBlurCanvasOneCore)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK(BM_GaussianBlurCanvas)->Arg(1)->Arg(5)->Arg(20)->Arg(29)->Unit(benchmark::kMillisecond)->UseRealTime();

// The fit-mode foreground of a 12-megapixel landscape photo.
void BM_LanczosReducePhoto(benchmark::State& state) {
    const RgbImage photo = textured(4000, 3000);
    for (auto _ : state) {
        RgbImage resized = resample_lanczos(photo.view(), 1080, 810);
        benchmark::DoNotOptimize(resized.data());
    }
}
BENCHMARK(BM_LanczosReducePhoto)->Unit(benchmark::kMillisecond)->UseRealTime();

// The fill-mode crop of a small square enlarged to 1920 × 1920.
void BM_LanczosEnlargeWindow(benchmark::State& state) {
    const RgbImage photo = textured(500, 500);
    for (auto _ : state) {
        RgbImage resized = resample_lanczos(photo.view(), 1920, 1920, {420, 0, 1080, 1920});
        benchmark::DoNotOptimize(resized.data());
    }
}
BENCHMARK(BM_LanczosEnlargeWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

// The fit-mode background before its blur.
void BM_NearestPhotoToCanvas(benchmark::State& state) {
    const RgbImage photo = textured(4000, 3000);
    for (auto _ : state) {
        RgbImage resized = resize_nearest(photo.view(), 1080, 1920);
        benchmark::DoNotOptimize(resized.data());
    }
}
BENCHMARK(BM_NearestPhotoToCanvas)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace vistaloom
