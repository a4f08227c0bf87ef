// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "music_rhythm.h"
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
// and a pop mix: the beats hold against the marked ones.
TEST(MarkedMusic, BeatsOfGuitarsAndAPopMixMatchTheMarks) {
    ScratchDirectory dir;
    const struct {
        const char* name;
        std::function<MarkedMusic(double)> make;
    } pieces[] = {{"waltz", test_support::guitar_waltz},
                  {"breathing", test_support::breathing_guitar},
                  {"six_eight", test_support::guitar_six_eight},
                  {"pop", test_support::pop_mix}};
    for (const auto& piece : pieces) {
        SCOPED_TRACE(piece.name);
        const MarkedMusic music = piece.make(PIECE_SECONDS);
        const MusicRhythm rhythm = analyse(dir, piece.name, music.samples);
        const double f = test_support::beat_f_measure(seconds_of(rhythm.beats), music.beats);
        EXPECT_TRUE(rhythm.beats.pulse);
        EXPECT_GE(f, 0.9);
    }
}

TEST(MarkedMusic, SpeechAndPadsHaveNoPulse) {
    ScratchDirectory dir;
    EXPECT_FALSE(analyse(dir, "speech", test_support::speech_like(44100, PIECE_SECONDS)).beats.pulse);
    EXPECT_FALSE(analyse(dir, "pads", test_support::ambient_pads(44100, PIECE_SECONDS)).beats.pulse);
}

}  // namespace
}  // namespace vistaloom
