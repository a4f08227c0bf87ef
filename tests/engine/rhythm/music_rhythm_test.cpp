// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "audio_format.h"
#include "music_rhythm.h"
#include "music_track.h"
#include "support/music_fixtures.h"
#include "support/scratch_directory.h"
#include <vistaloom/engine_error.h>

namespace vistaloom {
namespace {

using test_support::ClickTrack;
using test_support::ScratchDirectory;
using test_support::steady_beats;

// Half a frame of the video: a beat found this close lets a join, rounded
// to the nearest frame, land within one frame of the real beat.
constexpr double HALF_FRAME = 1.0 / 48;

double distance_to_nearest(double time, const std::vector<double>& known) {
    double best = 1e9;
    for (const double beat : known) best = std::min(best, std::abs(beat - time));
    return best;
}

MusicRhythm analyse_clicks(const ScratchDirectory& dir, const ClickTrack& track, double limit = 600) {
    const std::string path = (dir / "clicks.wav").string();
    test_support::write_click_wav(path, track);
    return analyse_music(path, limit, true);
}

// The analysis starts at the very sample where the music under the video
// does, and a start past the song's end leaves neither any sound.
TEST(MusicRhythm, StartsWhereTheTrackUnderTheVideoStarts) {
    ScratchDirectory dir;
    const std::string path = (dir / "tone.wav").string();
    test_support::write_wav(path, {MUSIC_SAMPLE_RATE, 2, 5.0, 0.5});
    for (const double start : {0.0, 1.25, 4.99}) {
        SCOPED_TRACE(start);
        MusicTrack track(path, start);
        std::vector<float> left(4096), right(4096);
        std::uint8_t* planes[] = {reinterpret_cast<std::uint8_t*>(left.data()),
                                  reinterpret_cast<std::uint8_t*>(right.data())};
        std::int64_t heard = 0;
        while (const int count = track.read(planes, 4096)) heard += count;
        EXPECT_EQ(heard, std::llround((5.0 - start) * MUSIC_SAMPLE_RATE));
        EXPECT_DOUBLE_EQ(analyse_music(path, 600, false, nullptr, start).seconds * MUSIC_SAMPLE_RATE,
                         static_cast<double>(heard));
    }
    EXPECT_THROW(MusicTrack(path, 5.5), EngineError);
    EXPECT_THROW(analyse_music(path, 600, false, nullptr, 5.5), EngineError);
}

TEST(MusicRhythm, FindsEveryBeatOfClickTracksAtSeveralTempos) {
    ScratchDirectory dir;
    // First beats off the video's frame grid (a frame is 41.7 ms).
    const struct {
        double bpm;
        double first;
    } cases[] = {{72, 0.3137}, {100, 0.05}, {128, 0.3137}, {150, 1.0021}};
    for (const auto& c : cases) {
        SCOPED_TRACE("bpm " + std::to_string(c.bpm));
        ClickTrack track;
        track.seconds = 30;
        track.beats = steady_beats(c.bpm, c.first, track.seconds);
        const MusicRhythm rhythm = analyse_clicks(dir, track);
        EXPECT_NEAR(rhythm.seconds, 30.0, 1.0 / 44100);
        EXPECT_FALSE(rhythm.longer);
        EXPECT_TRUE(rhythm.beats.pulse);
        std::vector<double> on_onsets;
        for (const TrackedBeat& beat : rhythm.beats.beats) {
            // The tracker also places beats in the silence before the first
            // click; nothing starts there.
            const bool on_a_click = distance_to_nearest(beat.seconds, track.beats) <= HALF_FRAME;
            EXPECT_EQ(beat.on_onset, on_a_click) << beat.seconds;
            if (beat.on_onset) on_onsets.push_back(beat.seconds);
        }
        for (const double beat : track.beats) {
            EXPECT_LE(distance_to_nearest(beat, on_onsets), HALF_FRAME) << beat;
        }
    }
}

// The tracker smooths the tempo over a change, placing a few beats between
// the clicks there; those are the ones it marks as off the onsets.
TEST(MusicRhythm, ATempoChangeKeepsThePulseAndMarksTheBeatsBetweenClicks) {
    ScratchDirectory dir;
    ClickTrack track;
    track.seconds = 40;
    track.beats = steady_beats(120, 0.41, 20);
    const std::vector<double> slower = steady_beats(90, track.beats.back() + 0.5, track.seconds);
    track.beats.insert(track.beats.end(), slower.begin(), slower.end());
    const MusicRhythm rhythm = analyse_clicks(dir, track);
    EXPECT_TRUE(rhythm.beats.pulse);
    int on_onsets = 0;
    for (const TrackedBeat& beat : rhythm.beats.beats) {
        if (!beat.on_onset) continue;
        ++on_onsets;
        EXPECT_LE(distance_to_nearest(beat.seconds, track.beats), HALF_FRAME) << beat.seconds;
    }
    EXPECT_GE(on_onsets, static_cast<int>(track.beats.size()) - 6);
}

// Damaged float sound (NaN, infinities, huge values) in the middle of the
// clicks: the beats on either side are still found.
TEST(MusicRhythm, DamageInTheMiddleKeepsTheBeatsAroundIt) {
    ScratchDirectory dir;
    ClickTrack track;
    track.seconds = 30;
    track.beats = steady_beats(100, 0.3137, track.seconds);
    const std::string path = (dir / "damaged.wav").string();
    test_support::write_poisoned_float_wav(path, track);
    const MusicRhythm rhythm = analyse_music(path, 600, true);
    EXPECT_TRUE(rhythm.beats.pulse);
    std::vector<double> on_onsets;
    for (const TrackedBeat& beat : rhythm.beats.beats) {
        if (beat.on_onset) on_onsets.push_back(beat.seconds);
    }
    for (const double beat : track.beats) {
        if (beat < 13 || beat > 17) {
            EXPECT_LE(distance_to_nearest(beat, on_onsets), HALF_FRAME) << beat;
        }
    }
}

TEST(MusicRhythm, SoundWithoutAPulseHasNone) {
    ScratchDirectory dir;
    const std::string silence = (dir / "silence.wav").string();
    test_support::write_constant_wav(silence, 44100, 30, 0.0);
    const std::string noise = (dir / "noise.wav").string();
    test_support::write_noise_wav(noise, 44100, 30, 0.5);
    const std::string tone = (dir / "tone.wav").string();
    test_support::write_wav(tone, {48000, 1, 30, 0.5});
    const std::string short_clicks = (dir / "short.wav").string();
    test_support::write_click_wav(short_clicks, {44100, 2, 6, steady_beats(120, 0.2, 6)});
    for (const std::string& path : {silence, noise, tone, short_clicks}) {
        SCOPED_TRACE(path);
        const MusicRhythm rhythm = analyse_music(path, 600, true);
        EXPECT_FALSE(rhythm.beats.pulse);
        EXPECT_GT(rhythm.seconds, 5.9);
    }
}

TEST(MusicRhythm, DecodesUpToTheLimitAndTracksOnlyWhenAsked) {
    ScratchDirectory dir;
    ClickTrack track;
    track.seconds = 30;
    track.beats = steady_beats(100, 0.3, 30);
    const MusicRhythm limited = analyse_clicks(dir, track, 12.5);
    EXPECT_DOUBLE_EQ(limited.seconds, 12.5);
    EXPECT_TRUE(limited.longer);
    ASSERT_FALSE(limited.beats.beats.empty());
    EXPECT_LE(limited.beats.beats.back().seconds, 12.5);

    // Exactly as long as the limit is not longer.
    EXPECT_FALSE(analyse_music((dir / "clicks.wav").string(), 30, true).longer);

    const MusicRhythm length_only = analyse_music((dir / "clicks.wav").string(), 600, false);
    EXPECT_NEAR(length_only.seconds, 30.0, 1.0 / 44100);
    EXPECT_TRUE(length_only.beats.beats.empty());
    EXPECT_FALSE(length_only.beats.pulse);
}

TEST(MusicRhythm, RefusesWhatTheMusicDecoderRefuses) {
    ScratchDirectory dir;
    const std::string segment = (dir / "segment.mp3").string();
    ASSERT_TRUE(test_support::encode_tone(segment, "libmp3lame", {44100, 2, 2.0, 0.5}));
    const std::string playlist = (dir / "list.m3u8").string();
    std::ofstream(playlist) << test_support::hls_playlist(segment, 2);
    const std::string text = (dir / "notes.mp3").string();
    std::ofstream(text) << "not music at all\n";
    for (const std::string& path : {playlist, text, (dir / "gone.wav").string()}) {
        SCOPED_TRACE(path);
        try {
            analyse_music(path, 600, true);
            ADD_FAILURE() << "no error";
        } catch (const EngineError& error) {
            EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
        }
    }
}

}  // namespace
}  // namespace vistaloom
