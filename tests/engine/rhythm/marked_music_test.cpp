// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "music_rhythm.h"
#include "support/music_fixtures.h"
#include "support/scratch_directory.h"
#include "support/synth_music.h"

namespace vistaloom {
namespace {

using test_support::MarkedMusic;
using test_support::ScratchDirectory;

constexpr double PIECE_SECONDS = 40;

MusicRhythm analyse(const ScratchDirectory& dir, const std::string& name, const std::vector<double>& samples) {
    const std::string path = (dir / (name + ".wav")).string();
    test_support::write_mono_wav(path, 44100, samples);
    return analyse_music(path, 600, true);
}

std::vector<double> seconds_of(const TrackedBeats& tracked) {
    std::vector<double> seconds;
    for (const TrackedBeat& beat : tracked.beats) seconds.push_back(beat.seconds);
    return seconds;
}

// Plucked guitars in three meters, one with tempo that breathes and pauses,
// waltzes led by their bass (fingerpicked and strummed, which the tempo
// tracker alone locks on every one and a half beats: 46 beats for 68, F
// 0.49), and a pop mix: the beats hold against the marked ones.
TEST(MarkedMusic, BeatsOfGuitarsAndAPopMixMatchTheMarks) {
    ScratchDirectory dir;
    const struct {
        const char* name;
        std::function<MarkedMusic(double)> make;
        bool on_the_marks;  // on the marked beats themselves, not their double or half
    } pieces[] = {{"waltz", test_support::guitar_waltz, true},
                  {"bass-led waltz", [](double s) { return test_support::bass_led_waltz(s); }, true},
                  {"strummed waltz", [](double s) { return test_support::bass_led_waltz(s, true); }, true},
                  {"breathing", test_support::breathing_guitar, false},
                  {"six_eight", test_support::guitar_six_eight, false},
                  {"pop", test_support::pop_mix, false}};
    for (const auto& piece : pieces) {
        SCOPED_TRACE(piece.name);
        const MarkedMusic music = piece.make(PIECE_SECONDS);
        const MusicRhythm rhythm = analyse(dir, piece.name, music.samples);
        const double f = test_support::beat_f_measure(seconds_of(rhythm.beats), music.beats);
        EXPECT_TRUE(rhythm.beats.pulse);
        EXPECT_GE(f, 0.9);
        if (piece.on_the_marks) {
            EXPECT_GE(test_support::f_measure_at_level(seconds_of(rhythm.beats), music.beats, 0.07), 0.9);
        }
    }
}

// The share of `found` within ±70 ms of one of `marked`.
double share_near(const std::vector<double>& found, const std::vector<double>& marked) {
    if (found.empty()) return 0;
    const auto near = std::count_if(found.begin(), found.end(), [&](double time) {
        return std::any_of(marked.begin(), marked.end(), [&](double mark) { return std::abs(mark - time) <= 0.07; });
    });
    return static_cast<double>(near) / static_cast<double>(found.size());
}

// The first beats of the bars: found on true downbeats, at least every
// other bar (bars of four taken for two are still on the bar). The guitar
// whose tempo breathes is the known weak case: before its pause the bars
// are found half a bar off, after it on the bar.
TEST(MarkedMusic, DownbeatsFallOnTheBars) {
    ScratchDirectory dir;
    const struct {
        const char* name;
        std::function<MarkedMusic(double)> make;
        std::vector<int> meters;  // the beats of a bar at the level the beats were found
        double on_the_bar;        // the share of the downbeats found on a marked one, at least
    } pieces[] = {{"waltz", test_support::guitar_waltz, {3}, 0.9},
                  {"bass-led waltz", [](double s) { return test_support::bass_led_waltz(s); }, {3}, 0.9},
                  {"strummed waltz", [](double s) { return test_support::bass_led_waltz(s, true); }, {3}, 0.9},
                  {"breathing", test_support::breathing_guitar, {4, 8}, 0.6},
                  {"six_eight", test_support::guitar_six_eight, {2, 4}, 0.9},
                  {"pop", test_support::pop_mix, {4}, 0.9}};
    for (const auto& piece : pieces) {
        SCOPED_TRACE(piece.name);
        const MarkedMusic music = piece.make(PIECE_SECONDS);
        const MusicRhythm rhythm = analyse(dir, piece.name, music.samples);
        std::vector<double> downbeats;
        for (const TrackedBeat& beat : rhythm.beats.beats)
            if (beat.downbeat && beat.seconds >= 5) downbeats.push_back(beat.seconds);
        EXPECT_NE(std::find(piece.meters.begin(), piece.meters.end(), rhythm.beats.beats_per_bar), piece.meters.end())
            << rhythm.beats.beats_per_bar;
        EXPECT_GE(share_near(downbeats, music.downbeats), piece.on_the_bar);
        const auto marked = std::count_if(music.downbeats.begin(), music.downbeats.end(),
                                          [](double time) { return time >= 5; });
        EXPECT_GE(2 * static_cast<long>(downbeats.size()) + 2, marked);
    }
}

// Beats that all sound alike tell no bar.
TEST(MarkedMusic, ClicksHaveNoBars) {
    ScratchDirectory dir;
    const std::string path = (dir / "clicks.wav").string();
    test_support::write_click_wav(path, {44100, 2, 30, test_support::steady_beats(120, 0.3, 30)});
    const MusicRhythm rhythm = analyse_music(path, 600, true);
    ASSERT_TRUE(rhythm.beats.pulse);
    EXPECT_EQ(rhythm.beats.beats_per_bar, 0);
    EXPECT_TRUE(std::none_of(rhythm.beats.beats.begin(), rhythm.beats.beats.end(),
                             [](const TrackedBeat& beat) { return beat.downbeat; }));
}

// Speech, pads, and a waltz played freely with long held chords: no beat
// is claimed where none holds, so the pictures keep even cuts.
TEST(MarkedMusic, SpeechPadsAndAFreelyPlayedWaltzHaveNoPulse) {
    ScratchDirectory dir;
    EXPECT_FALSE(analyse(dir, "free waltz", test_support::breathing_waltz(PIECE_SECONDS).samples).beats.pulse);
    EXPECT_FALSE(analyse(dir, "speech", test_support::speech_like(44100, PIECE_SECONDS)).beats.pulse);
    EXPECT_FALSE(analyse(dir, "pads", test_support::ambient_pads(44100, PIECE_SECONDS)).beats.pulse);
}

}  // namespace
}  // namespace vistaloom
