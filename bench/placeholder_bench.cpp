#include <benchmark/benchmark.h>

#include "rgb_image.h"

static void BM_AllocateCanvasFrame(benchmark::State& state) {
    for (auto _ : state) {
        auto image = vistaloom::RgbImage::filled(1080, 1920, 0);
        benchmark::DoNotOptimize(image.data());
    }
}
BENCHMARK(BM_AllocateCanvasFrame);
