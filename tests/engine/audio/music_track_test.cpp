// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "audio_format.h"
#include <vistaloom/engine_error.h>
#include "music_fades.h"
#include "support/engine_failure.h"
#include "support/scratch_directory.h"
#include "support/music_fixtures.h"
#include "music_track.h"

namespace vistaloom {
namespace {

using test_support::Tone;
using test_support::ScratchDirectory;

// Everything a track hands out, per channel, read in encoder-sized pieces.
std::vector<std::vector<float>> read_all(MusicTrack& track) {
    std::vector<std::vector<float>> channels(MUSIC_CHANNELS);
    std::vector<float> left(1024), right(1024);
    for (;;) {
        uint8_t* planes[] = {reinterpret_cast<uint8_t*>(left.data()), reinterpret_cast<uint8_t*>(right.data())};
        const int count = track.read(planes, 1024);
        channels[0].insert(channels[0].end(), left.begin(), left.begin() + count);
        channels[1].insert(channels[1].end(), right.begin(), right.begin() + count);
        if (count < 1024) return channels;
    }
}

double rms(const std::vector<float>& samples, double from_sec, double to_sec) {
    const auto begin = static_cast<std::size_t>(from_sec * MUSIC_SAMPLE_RATE);
    const auto end = std::min(samples.size(), static_cast<std::size_t>(to_sec * MUSIC_SAMPLE_RATE));
    double sum = 0;
    for (std::size_t i = begin; i < end; ++i) sum += static_cast<double>(samples[i]) * samples[i];
    return end > begin ? std::sqrt(sum / static_cast<double>(end - begin)) : 0.0;
}

TEST(FadeDuration, IsATenthOfTheVideoAtMostTwoSeconds) {
    const struct {
        double total_sec, fade_sec;
    } cases[] = {{9, 0.9}, {15, 1.5}, {20, 2.0}, {150, 2.0}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(fade_duration(c.total_sec), c.fade_sec) << c.total_sec;
}

TEST(FadeDuration, ModeChoosesTheEndsThatFade) {
    const struct {
        const char* mode;
        double in_sec, out_sec;
    } cases[] = {{"none", 0, 0}, {"in", 0.9, 0}, {"out", 0, 0.9}, {"both", 0.9, 0.9}, {"Both", 0, 0}, {"", 0, 0}};
    for (const auto& c : cases) {
        const MusicFades fades = fades_for(parse_fade_mode(c.mode), 0.9);
        EXPECT_EQ(fades.in_sec, c.in_sec) << c.mode;
        EXPECT_EQ(fades.out_sec, c.out_sec) << c.mode;
    }
}

// Every kind of file the window offers, at several rates and layouts, comes
// out as 48 kHz stereo of the same length and loudness.
TEST(MusicTrack, DecodesEveryOfferedKindToTheMusicFormat) {
    ScratchDirectory dir;
    const struct {
        const char* name;
        const char* encoder;  // nullptr: WAV written by hand
        Tone tone;
    } cases[] = {
        {"stereo44.wav", nullptr, {44100, 2, 1.5, 0.5}},
        {"mono22.wav", nullptr, {22050, 1, 1.5, 0.5}},
        {"mono48.wav", nullptr, {48000, 1, 1.5, 0.5}},
        {"tone.mp3", "libmp3lame", {44100, 2, 1.5, 0.5}},
        {"mono.mp3", "libmp3lame", {22050, 1, 1.5, 0.5}},
        {"tone.ogg", "libvorbis", {48000, 2, 1.5, 0.5}},
        {"tone.m4a", "aac", {44100, 2, 1.5, 0.5}},
        {"tone.aac", "aac", {32000, 1, 1.5, 0.5}},
        {"tone.mov", "aac", {44100, 2, 1.5, 0.5}},
        {"tone.flac", "flac", {44100, 2, 1.5, 0.5}},
        {"tone.opus", "libopus", {48000, 2, 1.5, 0.5}},
        {"tone.webm", "libopus", {48000, 1, 1.5, 0.5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = (dir / c.name).string();
        if (c.encoder == nullptr) {
            test_support::write_wav(path, c.tone);
        } else if (!test_support::encode_tone(path, c.encoder, c.tone)) {
            ADD_FAILURE() << "this FFmpeg cannot make the fixture with " << c.encoder;
            continue;
        }
        MusicTrack track(path);
        const auto channels = read_all(track);
        // Lossy encoders add up to a few frames of padding.
        EXPECT_NEAR(static_cast<double>(channels[0].size()) / MUSIC_SAMPLE_RATE, 1.5, 0.1);
        // A sine of peak 0.5 has an RMS of 0.354 on both sides, mono included.
        EXPECT_NEAR(rms(channels[0], 0.3, 1.2), 0.354, 0.03);
        EXPECT_NEAR(rms(channels[1], 0.3, 1.2), 0.354, 0.03);
    }
}

// Two MP3 files joined byte by byte: the second half changes rate and
// channels mid-stream, and must keep its pitch, length and level.
TEST(MusicTrack, FollowsAChangeOfFormatMidStream) {
    ScratchDirectory dir;
    const std::string first = (dir / "first.mp3").string();
    const std::string second = (dir / "second.mp3").string();
    ASSERT_TRUE(test_support::encode_tone(first, "libmp3lame", {44100, 2, 1.0, 0.5}));
    ASSERT_TRUE(test_support::encode_tone(second, "libmp3lame", {22050, 1, 1.0, 0.5}));
    const std::string joined = (dir / "joined.mp3").string();
    {
        std::ofstream out(joined, std::ios::binary);
        out << std::ifstream(first, std::ios::binary).rdbuf() << std::ifstream(second, std::ios::binary).rdbuf();
    }
    MusicTrack track(joined);
    const auto channels = read_all(track);
    EXPECT_NEAR(static_cast<double>(channels[0].size()) / MUSIC_SAMPLE_RATE, 2.0, 0.15);
    for (const auto& channel : channels) {
        EXPECT_NEAR(rms(channel, 0.2, 0.8), 0.354, 0.03);
        EXPECT_NEAR(rms(channel, 1.3, 1.8), 0.354, 0.03);
    }
}

TEST(MusicTrack, CutKeepsTheStartAndNeverLengthens) {
    ScratchDirectory dir;
    const std::string path = (dir / "tone.wav").string();
    test_support::write_wav(path, {48000, 2, 2.0, 0.5});
    const struct {
        double cut_sec, expected_sec;
    } cases[] = {{0.5, 0.5}, {2.0, 2.0}, {3.0, 2.0}, {0.001, 0.001}};
    for (const auto& c : cases) {
        MusicTrack track(path);
        track.cut(c.cut_sec);
        EXPECT_EQ(read_all(track)[0].size(), static_cast<std::size_t>(std::lround(c.expected_sec * MUSIC_SAMPLE_RATE)))
            << "cut at " << c.cut_sec;
    }
}

// On a constant signal the gain shows sample by sample: linear from 0 to 1
// over the fade-in, back to 0 at the very end over the fade-out.
TEST(MusicTrack, FadesAreLinearRampsAtBothEnds) {
    ScratchDirectory dir;
    const std::string path = (dir / "constant.wav").string();
    test_support::write_constant_wav(path, MUSIC_SAMPLE_RATE, 3.0, 0.5);
    MusicTrack track(path);
    track.apply({0.5, 1.0});
    const auto left = read_all(track)[0];
    ASSERT_EQ(left.size(), 3u * MUSIC_SAMPLE_RATE);
    const auto at = [&](double seconds) { return left[static_cast<std::size_t>(seconds * MUSIC_SAMPLE_RATE)]; };
    EXPECT_NEAR(left.front(), 0.0, 1e-3);
    EXPECT_NEAR(at(0.25), 0.25, 1e-3);
    EXPECT_NEAR(at(0.5), 0.5, 1e-3);
    EXPECT_NEAR(at(1.9), 0.5, 1e-3);
    EXPECT_NEAR(at(2.5), 0.25, 1e-3);
    EXPECT_NEAR(left.back(), 0.0, 1e-3);
}

// The fade-out follows the real end of the sound even when the file
// announces more than it holds (an MP3 cut off after its header promised
// four seconds), and follows the cut when that comes first.
TEST(MusicTrack, FadeOutEndsWhereTheSoundReallyEnds) {
    ScratchDirectory dir;
    const std::string cut_off = (dir / "cut_off.mp3").string();
    ASSERT_TRUE(test_support::encode_tone(cut_off, "libmp3lame", {48000, 2, 4.0, 0.5}));
    std::filesystem::resize_file(cut_off, std::filesystem::file_size(cut_off) / 2);
    double real_end = 0;
    {
        MusicTrack whole(cut_off);
        EXPECT_GT(test_support::decode_sound(cut_off).stream_seconds, 3.5);  // the header's promise
        real_end = static_cast<double>(read_all(whole)[0].size()) / MUSIC_SAMPLE_RATE;
        ASSERT_LT(real_end, 2.5);
    }
    const struct {
        const char* label;
        double cut_sec, end_sec;
    } cases[] = {{"sound ends before the cut", 3.5, real_end}, {"cut before the end", 1.5, 1.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        MusicTrack track(cut_off);
        track.cut(c.cut_sec);
        track.apply({0, 0.5});
        const auto left = read_all(track)[0];
        EXPECT_NEAR(static_cast<double>(left.size()) / MUSIC_SAMPLE_RATE, c.end_sec, 1e-3);
        EXPECT_NEAR(rms(left, 0.2, c.end_sec - 0.6), 0.354, 0.02);
        EXPECT_NEAR(rms(left, c.end_sec - 0.3, c.end_sec - 0.2), 0.354 * 0.5, 0.03);
        EXPECT_LT(rms(left, c.end_sec - 0.02, c.end_sec), 0.03);
    }
}

TEST(MusicTrack, DamageInTheMiddleLosesOnlyTheDamagedPart) {
    ScratchDirectory dir;
    const struct {
        const char* name;
        const char* encoder;
    } cases[] = {{"damaged.mp3", "libmp3lame"}, {"damaged.aac", "aac"}, {"damaged.m4a", "aac"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = (dir / c.name).string();
        if (!test_support::encode_tone(path, c.encoder, {44100, 2, 4.0, 0.5})) {
            ADD_FAILURE() << "this FFmpeg cannot make the fixture with " << c.encoder;
            continue;
        }
        test_support::damage_file(path, 0.5, 2000);
        MusicTrack track(path);
        const auto left = read_all(track)[0];
        const double seconds = static_cast<double>(left.size()) / MUSIC_SAMPLE_RATE;
        EXPECT_GT(seconds, 3.0);
        EXPECT_LT(seconds, 4.2);
        // Sound before and after the damage is intact.
        EXPECT_NEAR(rms(left, 0.2, 1.2), 0.354, 0.03);
        EXPECT_NEAR(rms(left, seconds - 1.0, seconds - 0.2), 0.354, 0.03);
    }
}

// A name is a file name whatever it holds, and only audio containers are
// read: a playlist that leads to good music is refused like a damaged file,
// so music can never pull in other files or addresses.
TEST(MusicTrack, ReadsFilesByNameAndOnlyAudioContainers) {
    ScratchDirectory dir;
    const test_support::ScopedWorkingDirectory inside(dir.path());
    test_support::write_wav("tone.wav", {48000, 2, 1.0, 0.5});
    const std::string segment = (dir / "tone.mp3").string();
    ASSERT_TRUE(test_support::encode_tone(segment, "libmp3lame", {48000, 2, 1.0, 0.5}));
    const std::string playlist = test_support::hls_playlist(segment, 1);
    const struct {
        const char* name;     // relative, as typed
        double seconds;       // of music written under that name, or 0
        std::string content;  // otherwise
    } cases[] = {
        {"a:b.wav", 1.5, ""},
        {"http:tone.wav", 1.5, ""},
        {"file:tone.wav", 2.0, ""},  // not tone.wav itself
        {"list.m3u8", 0, playlist},
        {"playlist.mp3", 0, playlist},
        {"list.ffconcat", 0, "ffconcat version 1.0\nfile 'tone.wav'\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.seconds > 0) {
            test_support::write_wav(c.name, {48000, 2, c.seconds, 0.5});
        } else {
            std::ofstream(c.name) << c.content;
        }
        try {
            MusicTrack track(c.name);
            EXPECT_GT(c.seconds, 0) << "a playlist was taken as music";
            EXPECT_NEAR(static_cast<double>(read_all(track)[0].size()) / MUSIC_SAMPLE_RATE, c.seconds, 1e-3);
        } catch (const EngineError& error) {
            EXPECT_EQ(c.seconds, 0) << error.what();
            EXPECT_TRUE(std::string(error.what()).starts_with(std::string(c.name) + ": ")) << error.what();
        }
    }
}

TEST(MusicTrack, RefusesWhatHoldsNoSound) {
    ScratchDirectory dir;
    const std::string text = (dir / "notes.mp3").string();
    std::ofstream(text) << "this is not music, only text with the wrong extension\n";
    const std::string empty_wav = (dir / "empty.wav").string();
    test_support::write_wav(empty_wav, {48000, 2, 0.0, 0.5});
    const std::string folder = (dir / "folder.mp3").string();
    std::filesystem::create_directory(folder);
    // A damaged header's rate: resampling from it would take minutes.
    const std::string absurd_rate = (dir / "absurd-rate.wav").string();
    test_support::write_wav(absurd_rate, {536893986, 1, 1e-7, 0.5});

    for (const std::string& path :
         {text, empty_wav, folder, absurd_rate, (dir / "missing.ogg").string()}) {
        const auto failure = test_support::engine_failure([&] { MusicTrack track(path); });
        ASSERT_TRUE(failure) << path << " opened";
        EXPECT_NE(std::string(failure->what()).find(path), std::string::npos) << failure->what();
        EXPECT_EQ(failure->kind(), ErrorKind::music_unusable) << failure->what();
        EXPECT_EQ(failure->file(), path);
    }
}

}  // namespace
}  // namespace vistaloom
