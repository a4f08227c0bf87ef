#include <benchmark/benchmark.h>

#include "gaussian_blur.h"
#include "parallel.h"
#include "rgb_image.h"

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

}  // namespace
}  // namespace vistaloom
