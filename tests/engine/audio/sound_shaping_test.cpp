// SPDX-License-Identifier: GPL-2.0-or-later
// What the sound layer does to the music before it is encoded: the
// true-peak limiter, several songs one after another with their crossfades,
// and the music's dip under a clip's sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "audio_format.h"
#include "loudness_gain.h"
#include "loudness_meter.h"
#include "music_track.h"
#include "song_chain.h"
#include "sound_mix.h"
#include "support/music_fixtures.h"
#include "support/scratch_directory.h"
#include "true_peak_limiter.h"

namespace vistaloom {
namespace {

using test_support::ScratchDirectory;
using test_support::Tone;
using test_support::tone_amplitude;

using Channels = std::array<std::vector<float>, MUSIC_CHANNELS>;

Channels read_all(SoundSource& sound) {
    Channels channels;
    std::vector<float> left(1024), right(1024);
    for (;;) {
        std::uint8_t* planes[] = {reinterpret_cast<std::uint8_t*>(left.data()),
                                  reinterpret_cast<std::uint8_t*>(right.data())};
        const int count = sound.read(planes, 1024);
        channels[0].insert(channels[0].end(), left.begin(), left.begin() + count);
        channels[1].insert(channels[1].end(), right.begin(), right.begin() + count);
        if (count < 1024) return channels;
    }
}

// libebur128's own true peak (its oversampling, not the limiter's), in dBTP.
double true_peak_dbtp(const Channels& sound) {
    ebur128_state* state = ebur128_init(MUSIC_CHANNELS, MUSIC_SAMPLE_RATE, EBUR128_MODE_TRUE_PEAK);
    std::vector<float> interleaved;
    for (std::size_t i = 0; i < sound[0].size(); ++i) interleaved.insert(interleaved.end(), {sound[0][i], sound[1][i]});
    ebur128_add_frames_float(state, interleaved.data(), sound[0].size());
    double peak = 0;
    for (unsigned channel = 0; channel < MUSIC_CHANNELS; ++channel) {
        double channel_peak = 0;
        ebur128_true_peak(state, channel, &channel_peak);
        peak = std::max(peak, channel_peak);
    }
    ebur128_destroy(&state);
    return decibels_of(peak);
}

// The meter's true peak against libebur128's: within a tenth of a dB.
TEST(LoudnessMeter, MeasuresTheTruePeakBetweenTheSamples) {
    const double tau = 2 * std::numbers::pi;
    for (const double frequency : {997.0, 11999.0, 17000.0}) {
        SCOPED_TRACE(frequency);
        Channels sound;
        for (int i = 0; i < MUSIC_SAMPLE_RATE; ++i) {
            const auto value = static_cast<float>(0.5 * std::sin(tau * frequency * i / MUSIC_SAMPLE_RATE + 0.785));
            sound[0].push_back(value);
            sound[1].push_back(value * 0.5f);
        }
        LoudnessMeter meter(LoudnessMeter::Measures::loudness_and_true_peak, "test");
        const float* planes[] = {sound[0].data(), sound[1].data()};
        meter.add(planes, 1000);
        meter.add(planes, 0);
        const float* rest[] = {sound[0].data() + 1000, sound[1].data() + 1000};
        meter.add(rest, MUSIC_SAMPLE_RATE - 1000);
        EXPECT_NEAR(decibels_of(meter.measured().true_peak), true_peak_dbtp(sound), 0.1);
    }
}

Channels limited(const Channels& in, double ceiling_dbtp) {
    TruePeakLimiter limiter(amplitude_of(ceiling_dbtp));
    Channels out;
    const float* planes[] = {in[0].data(), in[1].data()};
    limiter.push(planes, static_cast<int>(in[0].size()), out);
    limiter.flush(out);
    return out;
}

Channels made(double seconds, const std::function<double(double)>& at) {
    Channels sound;
    for (std::int64_t i = 0; i < static_cast<std::int64_t>(seconds * MUSIC_SAMPLE_RATE); ++i) {
        const auto value = static_cast<float>(at(static_cast<double>(i) / MUSIC_SAMPLE_RATE));
        sound[0].push_back(value);
        sound[1].push_back(value);
    }
    return sound;
}

// Peaks over the ceiling come out under it, wherever they are: a loud sine
// held, bursts that start at full level (the first at the very first
// sample), and a sine near a quarter of the rate, whose true peak lies
// between its samples.
TEST(TruePeakLimiter, KeepsEveryPeakUnderTheCeiling) {
    const double tau = 2 * std::numbers::pi;
    const struct {
        const char* name;
        std::function<double(double)> at;
    } cases[] = {
        {"held sine", [&](double t) { return 1.4 * std::sin(tau * 880 * t); }},
        {"bursts", [&](double t) { return 1.5 * std::sin(tau * 880 * t + 1.2) * std::exp(-30 * std::fmod(t, 0.5)); }},
        {"between samples", [&](double t) { return 0.99 * std::sin(tau * 11999 * t + 0.785); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Channels in = made(2, c.at);
        ASSERT_GT(true_peak_dbtp(in), -1.0);
        const Channels out = limited(in, -1.5);
        ASSERT_EQ(out[0].size(), in[0].size());
        EXPECT_LE(true_peak_dbtp(out), -1.45);
    }
}

// Under the ceiling nothing changes: the sound comes out sample for sample,
// the delay made up.
TEST(TruePeakLimiter, LeavesSoundUnderTheCeilingAsItIs) {
    const Channels in = made(1, [](double t) { return 0.5 * std::sin(2 * std::numbers::pi * 330 * t); });
    TruePeakLimiter limiter(amplitude_of(-1.0));
    Channels out;
    const float* planes[] = {in[0].data(), in[1].data()};
    limiter.push(planes, static_cast<int>(in[0].size()), out);
    EXPECT_EQ(out[0].size(), in[0].size() - TruePeakLimiter::LATENCY);
    limiter.flush(out);
    EXPECT_EQ(out[0], in[0]);
    EXPECT_FALSE(limiter.limited());
}

// The gain for a target: the loudness difference while the peaks fit; a
// foreseen limiter's loss given back when they do not; no more than 30 dB
// for near silence, and nothing for silence.
TEST(LoudnessGain, ReachesTheTargetWithinItsLimits) {
    MeasuredLoudness quiet{-38, amplitude_of(-30), {}};
    LoudnessGain gain = loudness_gain(quiet, -14, -1);
    EXPECT_DOUBLE_EQ(gain.gain_db, 24);
    EXPECT_FALSE(gain.limit);
    EXPECT_FALSE(gain.too_quiet);

    // Peaks at -3 dBTP, 4 dB up: the limiter comes in, and what it takes
    // off each block of a peak is given back.
    MeasuredLoudness peaky{-18, amplitude_of(-3), std::vector<MeasuredLoudness::Block>(1000)};
    for (std::size_t k = 0; k < peaky.blocks.size(); ++k) {
        peaky.blocks[k].energy = static_cast<float>(amplitude_of(-18 + 0.691) * amplitude_of(-18 + 0.691));
        peaky.blocks[k].true_peak = static_cast<float>(amplitude_of(k % 10 == 0 ? -3 : -12));
    }
    gain = loudness_gain(peaky, -14, -1);
    EXPECT_TRUE(gain.limit);
    EXPECT_GT(gain.gain_db, 4);
    EXPECT_LT(gain.gain_db, 8);

    gain = loudness_gain({-60, amplitude_of(-50), {}}, -14, -1);
    EXPECT_DOUBLE_EQ(gain.gain_db, MAX_LOUDNESS_GAIN_DB);
    EXPECT_TRUE(gain.too_quiet);
    gain = loudness_gain({-HUGE_VAL, 0, {}}, -14, -1);
    EXPECT_DOUBLE_EQ(gain.gain_db, 0);
    EXPECT_TRUE(gain.too_quiet);
}

constexpr std::int64_t RATE = MUSIC_SAMPLE_RATE;

// "song1.wav", built in steps (GCC 12 warns wrongly of the one expression).
std::string numbered(const char* stem, std::size_t k) {
    std::string name = stem;
    name += std::to_string(k);
    name += ".wav";
    return name;
}

// Three songs of other rates and channels (44.1 kHz mono, 48 kHz stereo,
// 22.05 kHz stereo), each a tone of its own: each is heard alone between
// the crossfades, at its own level whatever its rate, and across each
// crossfade the two powers add up to one.
TEST(SongChain, PlaysEachSongInItsPlaceAndCrossfadesAtEqualPower) {
    ScratchDirectory dir;
    const struct {
        Tone tone;
        double frequency;
    } files[] = {{{44100, 1, 6, 0.5}, 440}, {{48000, 2, 6, 0.5}, 660}, {{22050, 2, 6, 0.5}, 990}};
    std::vector<ChainedSong> songs;
    std::int64_t at = 0;
    for (std::size_t k = 0; k < 3; ++k) {
        const std::string path = (dir / numbered("song", k)).string();
        test_support::write_tone_wav(path, files[k].tone, files[k].frequency);
        const std::int64_t fade_in = k == 0 ? 0 : 2 * RATE;
        const std::int64_t fade_out = k == 2 ? 0 : 2 * RATE;
        songs.push_back({path, 0, at, 6 * RATE, fade_in, fade_out});
        at += 4 * RATE;
    }
    SongChain chain(songs, {}, 14 * RATE);
    const Channels sound = read_all(chain);
    ASSERT_EQ(sound[0].size(), static_cast<std::size_t>(14 * RATE));

    const auto level = [&](double frequency, double from, double to) {
        return tone_amplitude(sound[0], MUSIC_SAMPLE_RATE, frequency, from, to);
    };
    // Alone: 0-4 s the first, 6-8 s the second, 10-14 s the third.
    EXPECT_NEAR(level(440, 0.5, 3.5), 0.5, 0.01);
    EXPECT_LT(level(660, 0.5, 3.5), 0.005);
    EXPECT_NEAR(level(660, 6.1, 7.9), 0.5, 0.01);
    EXPECT_LT(level(440, 6.1, 7.9), 0.005);
    EXPECT_LT(level(990, 6.1, 7.9), 0.005);
    EXPECT_NEAR(level(990, 10.5, 13.5), 0.5, 0.01);
    // Through the crossfades, a tenth of a second at a time.
    for (double t = 4.05; t < 5.95; t += 0.1) {
        const double out = level(440, t - 0.05, t + 0.05);
        const double in = level(660, t - 0.05, t + 0.05);
        EXPECT_NEAR(out * out + in * in, 0.25, 0.01) << t;
    }
    EXPECT_GT(level(440, 4.0, 4.2), level(660, 4.0, 4.2));
    EXPECT_LT(level(440, 5.8, 6.0), level(660, 5.8, 6.0));
    for (double t = 8.05; t < 9.95; t += 0.1) {
        const double out = level(660, t - 0.05, t + 0.05);
        const double in = level(990, t - 0.05, t + 0.05);
        EXPECT_NEAR(out * out + in * in, 0.25, 0.01) << t;
    }
}

// The fades of the whole: in over the first song's start, out at the
// video's end, which here falls in the second song.
TEST(SongChain, FadesTheWholeAsOneTrack) {
    ScratchDirectory dir;
    std::vector<ChainedSong> songs;
    for (int k = 0; k < 2; ++k) {
        const std::string path = (dir / numbered("s", static_cast<std::size_t>(k))).string();
        test_support::write_constant_wav(path, 48000, 8, 0.5);
        songs.push_back({path, 0, k * 6 * RATE, 8 * RATE, k == 1 ? 2 * RATE : 0, k == 0 ? 2 * RATE : 0});
    }
    SongChain chain(songs, {1.0, 1.0}, 10 * RATE);
    const Channels sound = read_all(chain);
    ASSERT_EQ(sound[0].size(), static_cast<std::size_t>(10 * RATE));
    EXPECT_NEAR(sound[0][RATE / 2], 0.25, 0.001);
    EXPECT_NEAR(sound[0][3 * RATE], 0.5, 0.001);
    EXPECT_NEAR(sound[0][9 * RATE + RATE / 2], 0.25, 0.001);
}

// Under a clip's sound the music dips to 30 %, ramping over 250 ms: at a
// cut (the clip faded over 20 ms) the ramps reach out of the clip's span,
// down before it starts and back up after it ends; over a transition (the
// clip faded over half a second) the dip follows the clip's own fades.
TEST(SoundMix, DipsTheMusicWhereTheClipsSoundIs) {
    ScratchDirectory dir;
    const std::string music = (dir / "music.wav").string();
    const std::string clip = (dir / "clip.wav").string();
    test_support::write_constant_wav(music, 48000, 6, 0.5);
    test_support::write_constant_wav(clip, 48000, 2, 0.0);
    const struct {
        const char* name;
        double fade;
        std::vector<std::pair<double, double>> expected;  // seconds, the music's gain there
    } cases[] = {
        {"cut", 0.02,
         {{1.70, 1.0}, {1.77, 1.0}, {1.895, 0.65}, {2.02, 0.3}, {3.5, 0.3}, {3.98, 0.3}, {4.105, 0.65}, {4.23, 1.0}, {4.5, 1.0}}},
        {"transition", 0.5, {{1.9, 1.0}, {2.0, 1.0}, {2.25, 0.65}, {2.5, 0.3}, {3.5, 0.3}, {3.75, 0.65}, {4.0, 1.0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto track = std::make_unique<MusicTrack>(music);
        SoundMix mix("mix", std::move(track), {{clip, 2.0, 2.0, c.fade, c.fade}}, 0.3, 6);
        const Channels sound = read_all(mix);
        for (const auto& [seconds, gain] : c.expected)
            EXPECT_NEAR(sound[0][static_cast<std::size_t>(seconds * RATE)], 0.5 * gain, 0.003) << seconds;
        // No step anywhere: the gain changes by less than a 250 ms ramp's share per sample.
        double steepest = 0;
        for (std::size_t i = 1; i < sound[0].size(); ++i)
            steepest = std::max(steepest, static_cast<double>(std::abs(sound[0][i] - sound[0][i - 1])));
        EXPECT_LT(steepest, 0.5 * 0.7 / (0.25 * RATE) * 1.01);
    }
}

}  // namespace
}  // namespace vistaloom
