// SPDX-License-Identifier: GPL-2.0-or-later
#include <benchmark/benchmark.h>

#include <optional>
#include <vector>

#include "support/edge_track.h"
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
    for (auto _ : state) {
        FrameSequence run = zoom_run(frame, parse_zoom_type("in"), run_frame_count(3.0, 24));
        benchmark::DoNotOptimize(run.data());
    }
}
BENCHMARK(BM_ZoomRun)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// A whole 3-second zoom-in run of a frame with one upright edge, made with
// whole-pixel sizes about the centre (0) or sub-pixel about a point (1).
// The counter edge_step_px is how far the edge's column strays from a
// straight glide over the run, at worst: the step a viewer sees.
void BM_ZoomRunEdgeStep(benchmark::State& state) {
    const FramePtr frame = test_support::edge_frame(1080, 1920, 300);
    const std::optional<ZoomCentre> centre =
        state.range(0) ? std::optional<ZoomCentre>(ZoomCentre{540, 960}) : std::nullopt;
    double step = 0;
    for (auto _ : state) {
        const FrameSequence run = zoom_run(frame, ZoomType::in, 72, centre);
        std::vector<double> columns;
        for (const FramePtr& f : run) columns.push_back(test_support::edge_column(*f, 960, 130));
        step = test_support::deviation_from_line(columns);
    }
    state.counters["edge_step_px"] = step;
}
BENCHMARK(BM_ZoomRunEdgeStep)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

}  // namespace
}  // namespace vistaloom
