// SPDX-License-Identifier: GPL-2.0-or-later
#include <benchmark/benchmark.h>

#include <string>

#include "support/test_images.h"
#include "blend.h"
#include "transitions.h"
#include <vistaloom/video_engine.h>

namespace vistaloom {
namespace {

void BM_Blend(benchmark::State& state) {
    const FramePtr a = test_support::photo_like_frame(1);
    const FramePtr b = test_support::photo_like_frame(2);
    for (auto _ : state) {
        FramePtr mixed = blend_frames(*a, *b, 1.0 / 3.0);
        benchmark::DoNotOptimize(mixed->data());
    }
}
BENCHMARK(BM_Blend)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// The middle frame (11 of 24) of a transition; the argument is the index of
// the kind in TRANSITIONS.
void BM_TransitionMiddleFrame(benchmark::State& state) {
    const FramePtr a = test_support::photo_like_frame(1);
    const FramePtr b = test_support::photo_like_frame(2);
    const TransitionKind kind = ALL_TRANSITIONS[state.range(0)];
    state.SetLabel(std::string(name_of(kind)));
    for (auto _ : state) {
        FramePtr frame = transition_frame(*a, *b, kind, 11, 24);
        benchmark::DoNotOptimize(frame->data());
    }
}
BENCHMARK(BM_TransitionMiddleFrame)->DenseRange(0, 11)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// A whole 24-frame transition of each kind.
void BM_WholeTransition(benchmark::State& state) {
    const FramePtr a = test_support::photo_like_frame(1);
    const FramePtr b = test_support::photo_like_frame(2);
    const std::string kind(VideoEngine::TRANSITIONS[state.range(0)]);
    state.SetLabel(kind);
    for (auto _ : state) {
        FrameSequence frames = transition_frames(*a, *b, parse_transition_kind(kind), 24);
        benchmark::DoNotOptimize(frames.data());
    }
}
BENCHMARK(BM_WholeTransition)->DenseRange(0, 11)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

}  // namespace
}  // namespace vistaloom
