// SPDX-License-Identifier: GPL-2.0-or-later
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>

#include "ffmpeg_ptr.h"
#include "music_step.h"

namespace vistaloom {
namespace {

// A 44.1 kHz stereo WAV of a sine, so the run includes resampling to 48 kHz.
std::string make_music(double seconds) {
    const std::string path = (std::filesystem::temp_directory_path() / "vistaloom-bench-music.wav").string();
    const int rate = 44100;
    const auto frames = static_cast<std::uint32_t>(seconds * rate);
    std::ofstream out(path, std::ios::binary);
    const auto put = [&](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    out.write("RIFF", 4);
    put(36 + frames * 4, 4);
    out.write("WAVEfmt ", 8);
    put(16, 4), put(1, 2), put(2, 2), put(rate, 4), put(rate * 4, 4), put(4, 2), put(16, 2);
    out.write("data", 4);
    put(frames * 4, 4);
    for (std::uint32_t i = 0; i < frames; ++i) {
        const auto value = static_cast<std::int16_t>(16000 * std::sin(2 * std::numbers::pi * 440.0 * i / rate));
        put(static_cast<std::uint16_t>(value), 2), put(static_cast<std::uint16_t>(value), 2);
    }
    return path;
}

// The whole music work of one generation beside the video: open, decode,
// resample, fade and encode as AAC, driven frame by frame like the writer
// does. The argument is the video's length in seconds.
void BM_MusicTrackToAac(benchmark::State& state) {
    const double seconds = static_cast<double>(state.range(0));
    const std::string music = make_music(seconds + 5);
    std::int64_t bytes = 0;
    const PacketWriter discard = [&](AVPacket* packet) {
        bytes += packet->size;
        av_packet_unref(packet);
    };
    for (auto _ : state) {
        auto stream = attach_music(music, FadeMode::both, seconds, ProgressReport(nullptr));
        if (!stream) {
            state.SkipWithError("the music could not be opened");
            break;
        }
        // A muxer that is never opened: the packets are counted, not written.
        AVFormatContext* raw = nullptr;
        if (avformat_alloc_output_context2(&raw, nullptr, "mp4", nullptr) < 0) {
            state.SkipWithError("no MP4 muxer");
            break;
        }
        OutputContextPtr muxer(raw);
        stream->add_stream(muxer.get());
        const int frames = static_cast<int>(seconds * 24);
        for (int k = 1; k <= frames; ++k) stream->encode_until(k / 24.0, discard);
        stream->finish(seconds, discard);
    }
    state.counters["music_s_per_s"] =
        benchmark::Counter(seconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    std::filesystem::remove(music);
}
BENCHMARK(BM_MusicTrackToAac)->Arg(60)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace vistaloom
