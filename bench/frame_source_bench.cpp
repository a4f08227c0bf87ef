// SPDX-License-Identifier: GPL-2.0-or-later
// The frames of a plan for a player (any frame, at the pane's size) against
// the encoder's stream (every frame in order, at the canvas size).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <random>

#include <vistaloom/frame_source.h>
#include <vistaloom/slideshow_plan.h>
#include "frame_stream.h"
#include "plan_frames.h"
#include "planned_video.h"
#include "support/test_images.h"

namespace vistaloom {
namespace {

// Six photos of 2 seconds with a transition at every join: 288 frames.
const SlideshowPlan& bench_plan() {
    static const test_support::ImageFiles files;
    static const SlideshowPlan planned = [] {
        Slideshow show;
        for (int i = 0; i < 6; ++i) {
            const int width = i % 2 ? 1500 : 2000;
            show.slides.push_back(
                {files.save(test_support::photo_like_qimage(width, 3500 - width),
                            QString("photo%1.jpg").arg(i)),
                 std::nullopt, {}});
        }
        show.seconds_per_slide = 2;
        show.seed = 1;
        return plan(show);
    }();
    return planned;
}

std::vector<std::size_t> shuffled_indices(std::size_t count) {
    std::vector<std::size_t> order(count);
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    return order;
}

// The encoder's path: every frame in order, made ahead on the pool.
void BM_StreamCanvasFrames(benchmark::State& state) {
    const SlideshowPlan& planned = bench_plan();
    for (auto _ : state) {
        FrameStream stream(planned.video().timeline, frame_maker(planned.video()), {});
        for (std::size_t entry = 0; entry < stream.size(); ++entry) {
            benchmark::DoNotOptimize(stream.frame(entry));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(planned.frame_count()));
}

// A player scrubbing: frames in random order, on the calling thread, at the
// canvas size or at the pane's 540 × 960. The scaled images are made on the
// first pass and kept; later passes show the steady cost of a frame.
void BM_FrameAtRandomOrder(benchmark::State& state) {
    const SlideshowPlan& planned = bench_plan();
    const CanvasSize size = state.range(0) ? CanvasSize{540, 960} : planned.canvas();
    FrameSource source(planned, size);
    const std::vector<std::size_t> order = shuffled_indices(source.frame_count());
    for (auto _ : state) {
        for (const std::size_t index : order) benchmark::DoNotOptimize(source.frame_at(index));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(order.size()));
}

// A player playing: every frame in order at the pane's size.
void BM_FrameAtForwardPreview(benchmark::State& state) {
    const SlideshowPlan& planned = bench_plan();
    FrameSource source(planned, {540, 960});
    for (auto _ : state) {
        for (std::size_t index = 0; index < source.frame_count(); ++index) {
            benchmark::DoNotOptimize(source.frame_at(index));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(source.frame_count()));
}

BENCHMARK(BM_StreamCanvasFrames)->Unit(benchmark::kMillisecond)->UseRealTime();
// Argument: 0 at the canvas size, 1 at 540 × 960.
BENCHMARK(BM_FrameAtRandomOrder)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FrameAtForwardPreview)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace vistaloom
