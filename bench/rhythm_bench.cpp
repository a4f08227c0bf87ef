// SPDX-License-Identifier: GPL-2.0-or-later
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "music_rhythm.h"
#include "support/music_fixtures.h"

namespace vistaloom {
namespace {

// Four minutes of 128 bpm clicks as a 44.1 kHz stereo MP3 (LAME through
// libavcodec), made once and kept in the temporary folder.
std::string four_minute_mp3() {
    const std::string path =
        (std::filesystem::temp_directory_path() / "vistaloom-bench-clicks-4min.mp3").string();
    if (!std::filesystem::exists(path)) {
        const double seconds = 240;
        test_support::ClickTrack track{44100, 2, seconds, test_support::steady_beats(128, 0.1, seconds)};
        if (!test_support::encode_clicks(path, "libmp3lame", track)) return "";
    }
    return path;
}

// The beat analysis of one generation with beat sync and a song of four
// minutes: the MP3 decoded with the engine's music decoder, the onset
// curve, the tempo tracker and the pulse check. Goal: at most 1.5 s.
void BM_BeatAnalysisOfFourMinuteMp3(benchmark::State& state) {
    const std::string music = four_minute_mp3();
    if (music.empty()) {
        state.SkipWithError("no MP3 encoder");
        return;
    }
    std::size_t beats = 0;
    for (auto _ : state) {
        const MusicRhythm rhythm = analyse_music(music, 16 * 15.0, true);
        beats = rhythm.beats.beats.size();
        benchmark::DoNotOptimize(rhythm);
    }
    state.counters["beats"] = static_cast<double>(beats);
}
BENCHMARK(BM_BeatAnalysisOfFourMinuteMp3)->Unit(benchmark::kMillisecond)->UseRealTime();

// The length alone, as fitting to the music without beat sync needs it.
void BM_LengthOfFourMinuteMp3(benchmark::State& state) {
    const std::string music = four_minute_mp3();
    if (music.empty()) {
        state.SkipWithError("no MP3 encoder");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(analyse_music(music, 16 * 15.0, false));
}
BENCHMARK(BM_LengthOfFourMinuteMp3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace vistaloom
