// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "support/scratch_directory.h"
#include "support/music_fixtures.h"
#include "support/report_recorder.h"
#include "music_step.h"

namespace vistaloom {
namespace {

using test_support::Tone;
using test_support::ReportRecorder;
using test_support::ScratchDirectory;

const std::pair<int, std::string> MIXING{52, "attaching music"};

TEST(MusicStep, ReportsOnlyForAnExistingPathAndAbsorbsEveryFailure) {
    ScratchDirectory dir;
    const std::string good = (dir / "tone.wav").string();
    test_support::write_wav(good, {44100, 2, 1.0, 0.5});
    const std::string text = (dir / "notes.mp3").string();
    std::ofstream(text) << "not music at all\n";
    const std::string folder = (dir / "album").string();
    std::filesystem::create_directory(folder);

    const struct {
        const char* label;
        std::string path;
        bool reported, attached;
    } cases[] = {
        {"no music chosen", "", false, false},
        {"music removed since", (dir / "gone.mp3").string(), false, false},
        {"a folder", folder, true, false},
        {"not decodable", text, true, false},
        {"good music", good, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ReportRecorder sink;
        std::unique_ptr<MuxedStream> stream;
        ASSERT_NO_THROW(stream = attach_music(c.path, FadeMode::both, 3.0, ProgressReport(&sink)));
        EXPECT_EQ(stream != nullptr, c.attached);
        const auto expected = c.reported ? std::vector{MIXING} : std::vector<std::pair<int, std::string>>{};
        EXPECT_EQ(sink.reports(), expected);
        // Without a sink the outcome is the same.
        EXPECT_EQ(attach_music(c.path, FadeMode::both, 3.0, ProgressReport(nullptr)) != nullptr, c.attached);
    }
}

// The step's stream written into an MP4 the way the video writer drives it,
// then decoded back: length, level and fades of the AAC track.
TEST(MusicStep, EncodedTrackIsCutFadedAndNeverOutlastsTheVideo) {
    constexpr double FULL = 0.354;  // RMS of a sine of peak 0.5
    const struct {
        const char* label;
        const char* encoder;  // nullptr: 16-bit WAV; "float": damaged float WAV
        Tone tone;
        double video_sec;
        const char* fade;
        double expected_sec;
        bool damaged = false;
    } cases[] = {
        {"long track cut, both fades", nullptr, {44100, 2, 6.0, 0.5}, 3.0, "both", 3.0},
        {"short track ends early", nullptr, {44100, 2, 1.5, 0.5}, 3.0, "out", 1.5},
        {"exactly as long, no fade", nullptr, {48000, 2, 3.0, 0.5}, 3.0, "none", 3.0},
        {"mono 22.05 kHz", nullptr, {22050, 1, 4.0, 0.5}, 2.5, "in", 2.5},
        {"mono 48 kHz", nullptr, {48000, 1, 4.0, 0.5}, 2.5, "none", 2.5},
        {"video not a whole number of frames", nullptr, {44100, 2, 4.0, 0.5}, 2.01, "both", 2.01},
        {"mp3 with damage in the middle", "libmp3lame", {44100, 2, 4.0, 0.5}, 3.0, "none", 3.0, true},
        {"float wav with NaN and infinities", "float", {44100, 2, 4.0, 0.5}, 3.0, "none", 3.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ScratchDirectory dir;
        const std::string music = (dir / (c.encoder && std::string(c.encoder) == "libmp3lame" ? "music.mp3" : "music.wav")).string();
        if (c.encoder == nullptr) {
            test_support::write_wav(music, c.tone);
        } else if (std::string(c.encoder) == "float") {
            test_support::write_poisoned_float_wav(music, c.tone);
        } else if (!test_support::encode_tone(music, c.encoder, c.tone)) {
            ADD_FAILURE() << "this FFmpeg cannot make the fixture with " << c.encoder;
            continue;
        }
        if (c.damaged) test_support::damage_file(music, 0.5, 1500);

        auto stream = attach_music(music, parse_fade_mode(c.fade), c.video_sec, ProgressReport(nullptr));
        ASSERT_NE(stream, nullptr);
        const std::string video = (dir / "video.mp4").string();
        test_support::mux_alone(video, *stream, c.video_sec);
        const test_support::Sound sound = test_support::decode_sound(video);

        ASSERT_EQ(sound.audio_streams, 1);
        EXPECT_EQ(sound.sample_rate, 48000);
        ASSERT_EQ(sound.channels, 2);
        // The container states the true length; decoders round the last AAC
        // frame (1024 samples) up with silence.
        EXPECT_LE(sound.stream_seconds, c.video_sec + 1e-6);
        EXPECT_LE(sound.seconds(), c.video_sec + 1024.0 / 48000);
        // Damage loses a moment of sound; otherwise the length is exact.
        EXPECT_NEAR(sound.stream_seconds, c.expected_sec, c.damaged ? 0.5 : 1e-3);

        const double end = sound.stream_seconds;
        const bool fade_in = std::string(c.fade) == "in" || std::string(c.fade) == "both";
        const bool fade_out = std::string(c.fade) == "out" || std::string(c.fade) == "both";
        for (int channel = 0; channel < 2; ++channel) {
            SCOPED_TRACE(channel);
            EXPECT_NEAR(sound.rms(channel, 0.5, 0.9), FULL, 0.04);
            const double start_rms = sound.rms(channel, 0.0, 0.015);
            const double end_rms = sound.rms(channel, end - 0.015, end - 0.001);
            EXPECT_EQ(start_rms < 0.1 * FULL, fade_in) << "RMS at the start " << start_rms;
            EXPECT_EQ(end_rms < 0.1 * FULL, fade_out) << "RMS at the end " << end_rms;
            if (!fade_in) {
                EXPECT_GT(start_rms, 0.6 * FULL);
            }
            if (!fade_out) {
                EXPECT_GT(end_rms, 0.6 * FULL);
            }
        }
    }
}

}  // namespace
}  // namespace vistaloom
