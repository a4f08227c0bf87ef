// SPDX-License-Identifier: GPL-2.0-or-later
#include <benchmark/benchmark.h>

#include <filesystem>

#include <vistaloom/video_engine.h>
#include "frame_stream.h"
#include "mp4_writer.h"
#include "support/test_images.h"
#include "timeline.h"
#include "yuv420_bt709.h"

namespace vistaloom {
namespace {

// Four 1080 × 1920 images of 2 seconds joined by transitions, zooming in,
// out, not at all, and in: 192 frames with every kind of work.
struct BenchVideo {
    std::vector<FramePtr> fitted;
    Timeline timeline;
};

const BenchVideo& bench_video() {
    static const BenchVideo video = [] {
        BenchVideo made;
        const ZoomType zooms[] = {ZoomType::in, ZoomType::out, ZoomType::none, ZoomType::in};
        // Kinds with typical cost: crossfade, zoom_cross, slide_left.
        TimelineBuilder builder(24, 24, 0, ALL_TRANSITIONS);
        for (int i = 0; i < 4; ++i) {
            made.fitted.push_back(test_support::photo_like_frame(static_cast<unsigned>(i)));
            builder.add_image({"bench", 1080, 1920, zooms[i]}, 2.0);
        }
        made.timeline = builder.take();
        return made;
    }();
    return video;
}

std::filesystem::path scratch_video() {
    const std::filesystem::path shm = "/dev/shm";
    return (std::filesystem::exists(shm) ? shm : std::filesystem::temp_directory_path()) /
           "vistaloom-bench.mp4";
}

FrameStream::Options options_of(const benchmark::State& state) {
    FrameStream::Options options;
    options.workers = static_cast<int>(state.range(0));
    options.lookahead = 2 * options.workers;
    options.serial_kernels = state.range(1) != 0;
    return options;
}

// Making the frames alone: how fast the pool can feed an encoder.
void BM_StreamFrames(benchmark::State& state) {
    const auto& video = bench_video();
    for (auto _ : state) {
        FrameStream stream(video.timeline, fitted_image_maker(video.fitted), options_of(state));
        for (std::size_t entry = 0; entry < stream.size(); ++entry) {
            benchmark::DoNotOptimize(stream.frame(entry));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(video.timeline.entries.size()));
}

// The whole write: frames made by the pool while the encoder encodes.
void BM_WriteVideo(benchmark::State& state) {
    const auto& video = bench_video();
    const auto file = scratch_video();
    for (auto _ : state) {
        FrameStream stream(video.timeline, fitted_image_maker(video.fitted), options_of(state));
        Mp4Writer writer(file, file.string(), VideoFormat{1080, 1920, 24}, rgb_to_yuv420_bt709);
        for (std::size_t entry = 0; entry < stream.size(); ++entry) writer.write_frame(*stream.frame(entry));
        writer.finish();
    }
    std::filesystem::remove(file);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(video.timeline.entries.size()));
}

// The encoder's own limit: the same number of ready-made frames, encoded.
void BM_EncodeReadyFrames(benchmark::State& state) {
    const auto& video = bench_video();
    FrameSequence frames;
    {
        FrameStream stream(video.timeline, fitted_image_maker(video.fitted), {});
        for (std::size_t entry = 0; entry < stream.size(); ++entry) frames.push_back(stream.frame(entry));
    }
    const auto file = scratch_video();
    for (auto _ : state) {
        Mp4Writer writer(file, file.string(), VideoFormat{1080, 1920, 24}, rgb_to_yuv420_bt709);
        for (const auto& frame : frames) writer.write_frame(*frame);
        writer.finish();
    }
    std::filesystem::remove(file);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(frames.size()));
}

// Colour conversion of one canvas frame to the encoder's BT.709 4:2:0.
void BM_ConvertToYuv420(benchmark::State& state) {
    const FramePtr frame = test_support::photo_like_frame(5);
    std::vector<std::uint8_t> y(1080 * 1920), cb(540 * 960), cr(540 * 960);
    for (auto _ : state) {
        rgb_to_yuv420_bt709(frame->view(), {y.data(), cb.data(), cr.data(), 1080, 540, 540});
        benchmark::DoNotOptimize(y.data());
    }
}
BENCHMARK(BM_ConvertToYuv420)->Unit(benchmark::kMillisecond)->UseRealTime();

// Arguments: {workers, serial kernels (1) or kernels split across cores (0)}.
BENCHMARK(BM_StreamFrames)->ArgsProduct({{1, 2, 3}, {0, 1}})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WriteVideo)->ArgsProduct({{1, 2, 3}, {0, 1}})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EncodeReadyFrames)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace vistaloom
