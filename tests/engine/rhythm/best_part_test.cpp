// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "best_part.h"
#include "music_rhythm.h"
#include "support/music_fixtures.h"
#include "support/scratch_directory.h"
#include "support/synth_music.h"

namespace vistaloom {
namespace {

// A made-up song with an intro, verses and choruses: the best part is where
// the first chorus begins (on its downbeat), or the song's start when it
// leaves the video too little music.
TEST(BestPart, StartsAtAChorusThatLeavesTheVideoItsMusic) {
    test_support::ScratchDirectory dir;
    const test_support::MadeUpSong song = test_support::made_up_song();
    const std::string path = (dir / "song.wav").string();
    test_support::write_mono_wav(path, song.sample_rate, song.samples);
    const MusicRhythm whole = analyse_music(path, 24 * 3600.0, true);
    ASSERT_EQ(song.chorus_starts.size(), 3u);
    const struct {
        double video_seconds;
        double start;
    } cases[] = {{20, song.chorus_starts[0]},
                 // The first chorus, at 20.25 s of 96.5, just leaves 76 s.
                 {76, song.chorus_starts[0]},
                 // No chorus leaves 77 s: from the start.
                 {77, 0.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.video_seconds);
        EXPECT_NEAR(best_part_start(whole, c.video_seconds), c.start, 0.07);
    }
}

// Nothing that stands out as a loud repeated section (a steady tone,
// silence), or no analysis at all: the song's start.
TEST(BestPart, SoundWithoutSectionsStartsAtTheBeginning) {
    test_support::ScratchDirectory dir;
    const std::string tone = (dir / "tone.wav").string();
    test_support::write_wav(tone, {44100, 2, 60, 0.5});
    const std::string silence = (dir / "silence.wav").string();
    test_support::write_constant_wav(silence, 44100, 60, 0.0);
    for (const std::string& path : {tone, silence}) {
        SCOPED_TRACE(path);
        EXPECT_DOUBLE_EQ(best_part_start(analyse_music(path, 24 * 3600.0, true), 20), 0.0);
    }
    EXPECT_DOUBLE_EQ(best_part_start(MusicRhythm{}, 20), 0.0);
}

}  // namespace
}  // namespace vistaloom
