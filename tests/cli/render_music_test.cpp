// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "support/cli_run.h"
#include "support/clip_files.h"
#include "support/music_fixtures.h"
#include "support/scratch_directory.h"
#include "support/synth_music.h"
#include "support/video_probe.h"

namespace vistaloom::cli {
namespace {

using vistaloom::test_support::run_cli;
using vistaloom::test_support::ScratchDirectory;

// The cases share one photo shown for one second and differ in music options and output name. A
// render must exit 0 even when the music file is missing; the audio codec found in the result then
// tells whether the music went in.
TEST(RenderMusic, PutsTheMusicUnderTheVideoOrGoesOnWithoutIt) {
    ScratchDirectory dir;
    // Relative names resolve here, as typed in a shell.
    const vistaloom::test_support::ScopedWorkingDirectory inside(dir.path());
    QImage image(60, 40, QImage::Format_RGB888);
    image.fill(QColor(40, 120, 200));
    const std::string picture = (dir / "a.png").string();
    ASSERT_TRUE(image.save(QString::fromStdString(picture), "PNG"));
    const std::string music = (dir / "music.wav").string();
    vistaloom::test_support::write_wav(music, {48000, 2, 3.0, 0.5});
    // FFmpeg-style names can read the text before a colon as a protocol. The bare relative name is
    // the hard case here, since an absolute path begins with a slash.
    std::filesystem::copy_file(music, "a:b.wav");
    // Made beforehand because one case writes its video into this directory.
    std::filesystem::create_directory("take:2");
    std::string long_name;
    // The character takes three bytes in UTF-8, so the name comes to 80 * 3 + 4 = 244 bytes. That
    // is under the usual limit of 255 for a file name on Linux, but leaves only 11 bytes for
    // anything appended to it.
    for (int i = 0; i < 80; ++i) long_name += "動";
    long_name += ".mp4";

    const struct {
        const char* label;
        std::vector<std::string> music_options;
        // Empty means that the video is expected to have no sound.
        std::string audio_codec;
        // The first three cases keep this default and so write over one another. The missing-music
        // case comes after two with sound, so a file left from them would show aac and fail it.
        std::string output = "out.mp4";
    } cases[] = {
        {"music with fades", {"--music", music, "--fade", "both"}, "aac"},
        {"fade defaults to none", {"--music=" + music}, "aac"},
        {"missing music", {"--music", (dir / "gone.mp3").string(), "--fade", "in"}, ""},
        {"names with a colon", {"--music", "a:b.wav"}, "aac", "take:2/out:1.mp4"},
        {"a name of 80 Japanese characters", {"--music", music}, "aac", long_name},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<std::string> args = {"render", "--quiet", "--seconds", "1", "-o", c.output};
        args.insert(args.end(), c.music_options.begin(), c.music_options.end());
        args.push_back(picture);
        const auto outcome = run_cli(args);
        ASSERT_EQ(outcome.code, 0) << outcome.err;
        // The command got the relative name and the probe gets the full path; they meet because
        // the working directory is the scratch directory.
        const auto probe = vistaloom::test_support::probe_video(dir / c.output);
        EXPECT_EQ(probe.audio_codec, c.audio_codec);
        if (!c.audio_codec.empty()) {
            // The music lasts 3 s and the video 1 s, so this also checks that the sound is cut to
            // the video.
            EXPECT_NEAR(probe.audio_seconds, 1.0, 1e-3);
        }
    }
}

TEST(RenderMusic, FollowsTheBeatsAndTheLengthOfTheMusic) {
    ScratchDirectory dir;
    QImage image(60, 40, QImage::Format_RGB888);
    image.fill(QColor(200, 120, 40));
    const std::string picture = (dir / "a.png").string();
    ASSERT_TRUE(image.save(QString::fromStdString(picture), "PNG"));
    // The same list makes the click track and later serves as the reference, so the picture
    // changes are compared with the real click times and not with the beats the program reports.
    const std::vector<double> beats = vistaloom::test_support::steady_beats(100, 0.3137, 9.3);
    const std::string music = (dir / "clicks.wav").string();
    vistaloom::test_support::write_click_wav(music, {44100, 2, 9.3, beats});
    const std::string plan_file = (dir / "plan.json").string();
    const std::string video = (dir / "out.mp4").string();

    // No --seconds is given: the length has to come from --fit-music. The one picture named three
    // times must count as three entries in the plan.
    const auto outcome = run_cli({"render", "--quiet", "--beat-sync", "--fit-music", "--music", music,
                                  "--fade", "out", "--plan", plan_file, "-o", video, picture, picture,
                                  picture});
    ASSERT_EQ(outcome.code, 0) << outcome.err;
    std::ifstream in(plan_file);
    // The braces build a string from the whole stream, {} being the end iterator. If the plan is
    // missing or malformed the object is empty and its lookups give defaults, so the checks below
    // fail instead of crashing.
    const QJsonObject plan =
        QJsonDocument::fromJson(QByteArray::fromStdString({std::istreambuf_iterator<char>(in), {}})).object();
    EXPECT_TRUE(plan["on_beats"].toBool());
    EXPECT_FALSE(plan["beats"].toArray().isEmpty());
    // Frames over 24 a second give seconds: 216 frames would be 9.0 s, which is 0.3 s from the
    // music's 9.3 s and within the tolerance.
    const double end = plan["total_frames"].toDouble() / 24;
    EXPECT_LE(std::abs(end - 9.3), 0.6);
    const QJsonArray images = plan["images"].toArray();
    ASSERT_EQ(images.size(), 3);
    // Starts at 1 because the first picture opens the video and is not a change that could fall on
    // a beat.
    for (int i = 1; i < 3; ++i) {
        const double start = images[i].toObject()["start"].toDouble();
        double nearest = 1e9;
        for (const double beat : beats) nearest = std::min(nearest, std::abs(beat - start));
        // One frame of tolerance, about 0.042 s, as a change can only happen on a frame.
        EXPECT_LE(nearest, 1.0 / 24) << start;
    }
    // The music is cut to the new length.
    const auto probe = vistaloom::test_support::probe_video(video);
    EXPECT_EQ(probe.audio_codec, "aac");
    // The sound ends with whichever is shorter: a 9.0 s video cuts it at 9.0 s, while a 9.5 s
    // video still has only 9.3 s of music.
    EXPECT_NEAR(probe.audio_seconds, std::min(end, 9.3), 0.05);
}

// Why the pictures do not follow the music is told on a line of its own,
// and the progress line goes on below it.
TEST(RenderMusic, TellsWhyThePicturesDoNotFollowTheBeats) {
    ScratchDirectory dir;
    QImage image(60, 40, QImage::Format_RGB888);
    image.fill(QColor(40, 200, 120));
    const std::string picture = (dir / "a.png").string();
    ASSERT_TRUE(image.save(QString::fromStdString(picture), "PNG"));
    const std::string silence = (dir / "silence.wav").string();
    // Samples held at level zero give the beat search nothing to find.
    vistaloom::test_support::write_constant_wav(silence, 44100, 4.0, 0.0);

    // Run without --quiet, because the checks below read the note and the progress line from the
    // error output.
    const auto outcome = run_cli({"render", "--seconds", "1", "--beat-sync", "--music", silence, "-o",
                                  (dir / "out.mp4").string(), picture, picture});
    ASSERT_EQ(outcome.code, 0) << outcome.err;
    // The leading newline shows that the note does not run on from the progress line, and the
    // closing newline, carriage return and bracket show that the bar is drawn again beneath it.
    const std::string note = "\nnote: no beat found in the music; the pictures change at even intervals\n\r[";
    const std::size_t noted = outcome.err.find(note);
    ASSERT_NE(noted, std::string::npos) << outcome.err;
    // A missing "analysing beats" gives npos, the largest value, so this one comparison fails both
    // when the text is absent and when it comes after the note.
    EXPECT_LT(outcome.err.find("analysing beats"), noted) << outcome.err;
    // The last state of the line, spaces covering a longer one before it.
    const std::string last = outcome.err.substr(outcome.err.rfind('\r') + 1);
    // Only the beginning is compared, since padding spaces may follow.
    EXPECT_TRUE(last.starts_with("[##############################] 100% done")) << outcome.err;
}

// Covers a fade value that does not exist and a --music left without its value at the end of the
// line. Both must give exit code 2 and the usage text, as opposed to the code 1 that a damaged
// input file gives.
TEST(RenderMusic, RefusesAnUnknownFade) {
    // The vector type is spelled out on both elements because a range-for over a braced list must
    // deduce a single element type.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"render", "-o", "out.mp4", "--fade", "slow", "a.png"},
          std::vector<std::string>{"render", "-o", "out.mp4", "a.png", "--music"}}) {
        const auto outcome = run_cli(args);
        EXPECT_EQ(outcome.code, 2);
        EXPECT_NE(outcome.err.find("usage: vistaloom-cli render"), std::string::npos) << outcome.err;
    }
}

}  // namespace
}  // namespace vistaloom::cli

namespace vistaloom::cli {
namespace {

// A clip among the photos on the command line: the video holds its length,
// with sound only under music when --clip-sound asks for it; a damaged clip
// fails as a damaged photo does.
TEST(RenderMusic, ClipsPlayAmongThePhotosWithTheirSoundWhenAsked) {
    ScratchDirectory dir;
    QImage image(60, 40, QImage::Format_RGB888);
    image.fill(QColor(40, 120, 200));
    const std::string picture = (dir / "a.png").string();
    ASSERT_TRUE(image.save(QString::fromStdString(picture), "PNG"));
    // The upper-case extension has to be accepted as a clip too.
    const std::string clip = (dir / "clip.MOV").string();
    // FFmpeg generates the clip: 1.5 s of red at 30 frames a second with a 1000 Hz tone, upright
    // at 32x48 where the photo is wider than tall.
    vistaloom::test_support::run_ffmpeg({"-f", "lavfi", "-i", "color=c=red:s=32x48:r=30:d=1.5", "-f", "lavfi",
                                         "-i", "sine=f=1000:d=1.5", "-c:v", "mpeg4", "-c:a", "aac", "-shortest",
                                         clip});
    const std::string music = (dir / "music.wav").string();
    // At 8 s the music outlasts the 3.5 s video, so a drop in level under the clip cannot come
    // from the music running out.
    vistaloom::test_support::write_wav(music, {48000, 2, 8.0, 0.5});
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep);
        const std::string out = (dir / (keep ? "kept.mp4" : "music.mp4")).string();
        std::vector<std::string> args = {"render", "--quiet", "--seconds", "1", "--transitions", "none",
                                          "--aspect", "1:1", "--music", music, "-o", out, picture, clip, picture};
        if (keep) args.push_back("--clip-sound");
        const std::string plan = (dir / "plan.json").string();
        if (!keep) args.insert(args.end(), {"--plan", plan});
        const auto outcome = run_cli(args);
        ASSERT_EQ(outcome.code, 0) << outcome.err;
        if (!keep) {
            std::ifstream in(plan);
            const std::string json((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // Compared as raw text, so the order of the keys and the absence of spaces count as
            // well as the values.
            EXPECT_NE(json.find(R"("path":")" + clip + R"(","zoom":"none","clip_seconds":1.5)"), std::string::npos)
                << json;
        }
        // With no transitions the parts simply add up: 1 s of photo, 1.5 s of clip and 1 s of
        // photo make 3.5 s.
        EXPECT_NEAR(vistaloom::test_support::probe_video(out).video_seconds, 3.5, 0.05);
        const auto sound = vistaloom::test_support::decode_sound(out);
        // The clip's tone is a sine of level 1/8: its RMS over the music's.
        const double rms_under_clip = sound.rms(0, 1.2, 2.3);
        // The clip plays from 1.0 to 2.5 s. Both windows stay clear of its edges: 1.2 to 2.3 s
        // lies inside it, and 0.1 to 0.9 s inside the first photo.
        const double music_alone = sound.rms(0, 0.1, 0.9);
        if (keep) {
            // The clip's tone adds to the sound, so a total below 0.6 of the music alone means
            // that the music itself is turned down under the clip.
            EXPECT_LT(rms_under_clip, music_alone * 0.6);
        } else {
            // Without --clip-sound the music must pass under the clip at an unchanged level.
            EXPECT_NEAR(rms_under_clip, music_alone, 0.02);
        }
    }
    const std::string damaged = (dir / "damaged.mp4").string();
    {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the render reads it.
        std::ofstream(damaged) << "not a clip";
    }
    const auto outcome = run_cli({"render", "--quiet", "-o", (dir / "x.mp4").string(), picture, damaged});
    // Code 1 is for input that cannot be read; a refused command line gives 2.
    EXPECT_EQ(outcome.code, 1);
    // rfind from position 0 can match only at the very beginning, so this asks whether the output
    // starts with the error and the clip's path.
    EXPECT_EQ(outcome.err.rfind("error: " + damaged + ": ", 0), 0u) << outcome.err;
}

}  // namespace
}  // namespace vistaloom::cli

namespace vistaloom::cli {
namespace {

// The music taken from a point in the song: its beats, its sound and the
// plan all count from there.
TEST(RenderMusic, StartsTheMusicWhereAsked) {
    ScratchDirectory dir;
    QImage image(60, 40, QImage::Format_RGB888);
    image.fill(QColor(120, 40, 200));
    const std::string picture = (dir / "a.png").string();
    ASSERT_TRUE(image.save(QString::fromStdString(picture), "PNG"));
    const std::vector<double> beats = vistaloom::test_support::steady_beats(100, 0.3137, 30);
    const std::string music = (dir / "clicks.wav").string();
    vistaloom::test_support::write_click_wav(music, {44100, 2, 30, beats});
    const std::string plan_file = (dir / "plan.json").string();
    const std::string video = (dir / "out.mp4").string();
    // Must stay equal to the "6.1" passed as text below, as the plan and the beats are both
    // compared with it.
    const double start = 6.1;

    const auto outcome = run_cli({"render", "--quiet", "--beat-sync", "--music", music, "--music-start", "6.1",
                                  "--plan", plan_file, "-o", video, picture, picture, picture});
    ASSERT_EQ(outcome.code, 0) << outcome.err;
    std::ifstream in(plan_file);
    const QJsonObject plan =
        QJsonDocument::fromJson(QByteArray::fromStdString({std::istreambuf_iterator<char>(in), {}})).object();
    EXPECT_DOUBLE_EQ(plan["music_start"].toDouble(), start);
    EXPECT_TRUE(plan["on_beats"].toBool());
    const QJsonArray found = plan["beats"].toArray();
    ASSERT_FALSE(found.isEmpty());
    for (const QJsonValue beat : found) {
        if (beat.toDouble() < 1) continue;  // the tracker also places beats before the first click
        double nearest = 1e9;
        // Song time becomes video time by taking off the start: a click at 8.1 s in the song
        // belongs at 2.0 s in the plan. Clicks before the start turn negative and are simply not
        // the nearest.
        for (const double known : beats) nearest = std::min(nearest, std::abs(known - start - beat.toDouble()));
        // Half a frame at 24 a second, about 0.021 s.
        EXPECT_LE(nearest, 1.0 / 48) << beat.toDouble();
    }
    // The first click after the start sounds at its place in the video.
    const auto sound = vistaloom::test_support::decode_sound(video);
    // Dereferenced without a check, so the beat list has to reach past the start.
    const double click = *std::find_if(beats.begin(), beats.end(), [&](double b) { return b > start; }) - start;
    // Compares 30 ms at the click with the quiet stretch after it. A ratio does not depend on the
    // level of the encoded sound, and music starting at the wrong point would move the click out
    // of the first window.
    EXPECT_GT(sound.rms(0, click, click + 0.03), 10 * sound.rms(0, click + 0.1, click + 0.3));
}

// auto: the music from the song's first chorus, on its downbeat.
TEST(RenderMusic, StartsTheMusicAtTheBestPart) {
    ScratchDirectory dir;
    QImage image(60, 40, QImage::Format_RGB888);
    image.fill(QColor(200, 40, 120));
    const std::string picture = (dir / "a.png").string();
    ASSERT_TRUE(image.save(QString::fromStdString(picture), "PNG"));
    const vistaloom::test_support::MadeUpSong song = vistaloom::test_support::made_up_song();
    const std::string music = (dir / "song.wav").string();
    vistaloom::test_support::write_mono_wav(music, song.sample_rate, song.samples);
    const std::string plan_file = (dir / "plan.json").string();

    // There is no --beat-sync here: auto has to find the chorus without it.
    const auto outcome = run_cli({"render", "--quiet", "--music", music, "--music-start", "auto", "--fade", "in",
                                  "--plan", plan_file, "-o", (dir / "out.mp4").string(), picture, picture});
    ASSERT_EQ(outcome.code, 0) << outcome.err;
    std::ifstream in(plan_file);
    const QJsonObject plan =
        QJsonDocument::fromJson(QByteArray::fromStdString({std::istreambuf_iterator<char>(in), {}})).object();
    // The made-up song carries its own chorus times, and the first one is the expected answer, to
    // within 0.07 s.
    EXPECT_NEAR(plan["music_start"].toDouble(), song.chorus_starts.front(), 0.07);
}

// From near its end the music is too short for the video: the video keeps
// its length and its sound ends with the music, as for short music.
TEST(RenderMusic, AStartNearTheEndLeavesTheVideoItsLength) {
    ScratchDirectory dir;
    const std::string music = (dir / "tone.wav").string();
    vistaloom::test_support::write_wav(music, {44100, 2, 5.0, 0.5});
    const std::string picture = (dir / "a.png").string();
    QImage image(60, 40, QImage::Format_RGB888);
    image.fill(Qt::gray);
    ASSERT_TRUE(image.save(QString::fromStdString(picture), "PNG"));
    const std::string video = (dir / "out.mp4").string();
    // Three pictures of 2 s need 6 s of sound, but 5 s of music taken from 4 s on has only 1 s
    // left.
    const auto outcome = run_cli({"render", "--quiet", "--seconds", "2", "--music", music, "--music-start", "4",
                                  "-o", video, picture, picture, picture});
    ASSERT_EQ(outcome.code, 0) << outcome.err;
    const auto probe = vistaloom::test_support::probe_video(video);
    EXPECT_NEAR(probe.video_seconds, 6.0, 0.05);
    EXPECT_NEAR(probe.audio_seconds, 1.0, 0.05);
}

TEST(RenderMusic, RefusesAStartOutsideTheMusic) {
    ScratchDirectory dir;
    const std::string music = (dir / "tone.wav").string();
    vistaloom::test_support::write_wav(music, {44100, 2, 5.0, 0.5});
    const std::string picture = (dir / "a.png").string();
    QImage image(60, 40, QImage::Format_RGB888);
    image.fill(Qt::gray);
    ASSERT_TRUE(image.save(QString::fromStdString(picture), "PNG"));
    // The starts are below zero, not a number, exactly at the end of the 5 s music, infinite, and
    // finally a valid one with no music to apply it to. The end itself counts as outside.
    const struct {
        const char* start;
        bool with_music;
    } cases[] = {{"-1", true}, {"soon", true}, {"5", true}, {"inf", true}, {"2", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        std::vector<std::string> args = {"render", "--quiet", "--music-start", c.start, "-o",
                                         (dir / "out.mp4").string(), picture};
        if (c.with_music) args.insert(args.end(), {"--music", music});
        const auto outcome = run_cli(args);
        EXPECT_EQ(outcome.code, 2) << outcome.err;
        EXPECT_NE(outcome.err.find("--music-start"), std::string::npos) << outcome.err;
        // A refusal must leave no output file behind, not even an empty one.
        EXPECT_FALSE(std::filesystem::exists(dir / "out.mp4"));
    }
}

// A project's music start past the end of the music the video has is
// refused as --music-start is, before any work, naming the project's line
// of it (its last, which is the one read); the command line's own start
// comes first.
TEST(RenderMusic, RefusesAProjectsStartPastTheEndWithItsLine) {
    ScratchDirectory dir;
    // The projects name the music and the photo without a directory, and this test does not change
    // the working directory, so they have to be found beside the project file.
    vistaloom::test_support::write_wav((dir / "tone.wav").string(), {44100, 2, 5.0, 0.5});
    QImage image(60, 40, QImage::Format_RGB888);
    image.fill(Qt::gray);
    ASSERT_TRUE(image.save(QString::fromStdString((dir / "a.png").string()), "PNG"));
    const std::string project = (dir / "p.vistaloom").string();
    // The first case refuses a start equal to the length. The second takes its music from the
    // command line and expects 7.50 quoted as written. The third puts the starts before the music
    // line and lets the later 2 replace 7.5. In the fourth, --music-start 1 overrides the
    // project's 9.
    const struct {
        const char* text;
        std::vector<std::string> options;
        std::string problem;  // empty: made
    } cases[] = {
        {"#@ music tone.wav\n#@ music-start 5\na.png\n", {}, project + ":2: music-start 5 is past the end of the music (5 s)"},
        {"#@ music-start 2\n#@ music-start 7.50\na.png\n", {"--music", (dir / "tone.wav").string()},
         project + ":2: music-start 7.50 is past the end of the music (5 s)"},
        {"#@ music-start 7.5\n#@ music-start 2\n#@ music tone.wav\na.png\n", {}, ""},
        {"#@ music tone.wav\n#@ music-start 9\na.png\n", {"--music-start", "1"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Truncating replaces the previous case's project, and the temporary stream closes before
        // the command reads the file.
        std::ofstream(project, std::ios::binary | std::ios::trunc) << c.text;
        std::vector<std::string> args = {"render", "--quiet", "--seconds", "1", "-o", (dir / "out.mp4").string(),
                                         "--story", project};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const auto outcome = run_cli(args);
        if (c.problem.empty()) {
            EXPECT_EQ(outcome.code, 0) << outcome.err;
            // Removed so that a refused case coming after a successful one would not find its
            // video in the check below.
            std::filesystem::remove(dir / "out.mp4");
            continue;
        }
        EXPECT_EQ(outcome.code, 2);
        // Only the first line is compared; without a newline, find gives npos and substr takes the
        // whole text.
        EXPECT_EQ(outcome.err.substr(0, outcome.err.find('\n')), "vistaloom-cli render: " + c.problem);
        EXPECT_FALSE(std::filesystem::exists(dir / "out.mp4"));
    }
}

}  // namespace
}  // namespace vistaloom::cli
