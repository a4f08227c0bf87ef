// SPDX-License-Identifier: GPL-2.0-or-later
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "best_part.h"
#include "music_rhythm.h"
#include "support/music_fixtures.h"
#include "support/synth_music.h"

namespace vistaloom {
namespace {

// The beat analysis of one generation with beat sync and a song of four
// minutes: the MP3 decoded with the engine's music decoder, the onset
// curve, the tempo tracker and the pulse check. Goal: at most 1.5 s.
void BM_BeatAnalysisOfFourMinuteMp3(benchmark::State& state) {
    const std::string music = test_support::four_minute_click_mp3();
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

// The same for four minutes of a plucked guitar whose tempo breathes (as
// 16-bit WAV, no MP3 encoder takes raw samples here): music that the
// complex spectral difference misses, so its beats are tracked a second
// time on the spectral flux. Goal: at most 1.5 s.
void BM_BeatAnalysisOfFourMinutePlayedGuitar(benchmark::State& state) {
    const std::string path =
        (std::filesystem::temp_directory_path() / "vistaloom-bench-guitar-4min.wav").string();
    if (!std::filesystem::exists(path)) {
        test_support::write_mono_wav(path, 44100, test_support::breathing_guitar(240).samples);
    }
    bool pulse = false;
    for (auto _ : state) {
        const MusicRhythm rhythm = analyse_music(path, 16 * 15.0, true);
        pulse = rhythm.beats.pulse;
        benchmark::DoNotOptimize(rhythm);
    }
    state.counters["pulse"] = pulse ? 1 : 0;
}
BENCHMARK(BM_BeatAnalysisOfFourMinutePlayedGuitar)->Unit(benchmark::kMillisecond)->UseRealTime();

// With the music taken from its best part: the whole song analysed (beats,
// bars, sections), its best part found, and the music from there analysed
// again for the timing, as a generation does. Goal: at most 1.5 s.
void BM_BestPartAndBeatsOfFourMinuteMp3(benchmark::State& state) {
    const std::string music = test_support::four_minute_click_mp3();
    if (music.empty()) {
        state.SkipWithError("no MP3 encoder");
        return;
    }
    for (auto _ : state) {
        const MusicRhythm whole = analyse_music(music, 24 * 3600.0, true);
        const double start = best_part_start(whole, 60);
        benchmark::DoNotOptimize(analyse_music(music, 16 * 15.0, true, nullptr, start));
    }
}
BENCHMARK(BM_BestPartAndBeatsOfFourMinuteMp3)->Unit(benchmark::kMillisecond)->UseRealTime();

// The length alone, as fitting to the music without beat sync needs it.
void BM_LengthOfFourMinuteMp3(benchmark::State& state) {
    const std::string music = test_support::four_minute_click_mp3();
    if (music.empty()) {
        state.SkipWithError("no MP3 encoder");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(analyse_music(music, 16 * 15.0, false));
}
BENCHMARK(BM_LengthOfFourMinuteMp3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace vistaloom
