// SPDX-License-Identifier: GPL-2.0-or-later
#include <benchmark/benchmark.h>

#include "support/test_images.h"
#include <vistaloom/video_engine.h>
#include "zoom.h"

namespace vistaloom {
namespace {

// One zoomed canvas frame; the argument is the scale in thousandths.
void BM_ZoomFrame(benchmark::State& state) {
    const FramePtr frame = test_support::photo_like_frame(1);
    const double scale = static_cast<double>(state.range(0)) / 1000.0;
    for (auto _ : state) {
        FramePtr zoomed = zoom_frame(frame, scale);
        benchmark::DoNotOptimize(zoomed->data());
    }
}
BENCHMARK(BM_ZoomFrame)->Arg(1050)->Arg(1100)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// A whole 3-second zoom-in run (72 frames, equal sizes shared).
void BM_ZoomRun(benchmark::State& state) {
    const FramePtr frame = test_support::photo_like_frame(1);
    const VideoEngine engine;
    for (auto _ : state) {
        FrameSequence run = engine._make_frames(frame, 3.0, "in");
        benchmark::DoNotOptimize(run.data());
    }
}
BENCHMARK(BM_ZoomRun)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

}  // namespace
}  // namespace vistaloom
