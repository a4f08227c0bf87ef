// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QString>
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "support/report_recorder.h"
#include "support/scratch_directory.h"
#include "support/video_probe.h"
#include "support/music_fixtures.h"
#include <vistaloom/video_engine.h>

namespace vistaloom {
namespace {

using test_support::Report;
using test_support::ReportRecorder;
using test_support::ScratchDirectory;

const Report clip_built{50, "assembled"};
const Report mixing{52, "attaching music"};
const Report writing{55, "writing starts"};
const Report done{100, "finished"};

std::vector<std::string> write_images(const ScratchDirectory& dir, int count) {
    std::vector<std::string> paths;
    for (int i = 0; i < count; ++i) {
        QImage image(48, 32, QImage::Format_RGB888);
        image.fill(QColor::fromHsv(i * 120, 200, 220));
        paths.push_back((dir / ("image" + std::to_string(i) + ".png")).string());
        EXPECT_TRUE(image.save(QString::fromStdString(paths.back()), "PNG"));
    }
    return paths;
}

// The reports from the finished clip on, the watcher's own left out.
std::vector<Report> from_clip_on(const std::vector<Report>& reports) {
    std::vector<Report> rest;
    const auto start = std::find(reports.begin(), reports.end(), clip_built);
    for (auto it = start; it != reports.end(); ++it)
        if (!it->second.starts_with("writing ") || it->second == "writing starts") rest.push_back(*it);
    return rest;
}

// Two 1-second images make a 2-second video; the music step sits between
// the finished clip and the start of writing, and never fails the video.
TEST(CreateVideoWithMusic, ReportsTheMusicStepAndWritesTheTrackWhenItDecodes) {
    ScratchDirectory dir;
    const VideoEngine engine{64, 112};
    const auto images = write_images(dir, 2);
    const std::string long_music = (dir / "long.wav").string();
    test_support::write_wav(long_music, {44100, 2, 5.0, 0.5});
    const std::string short_music = (dir / "short.wav").string();
    test_support::write_wav(short_music, {22050, 1, 1.2, 0.5});
    const std::string text = (dir / "notes.mp3").string();
    std::ofstream(text) << "no sound in here\n";
    const std::string folder = (dir / "album").string();
    std::filesystem::create_directory(folder);
    // A playlist of good music.
    const std::string segment = (dir / "segment.mp3").string();
    ASSERT_TRUE(test_support::encode_tone(segment, "libmp3lame", {44100, 2, 5.0, 0.5}));
    const std::string playlist = (dir / "list.m3u8").string();
    std::ofstream(playlist) << test_support::hls_playlist(segment, 5);

    const struct {
        const char* label;
        std::string music;
        std::vector<Report> reports;
        double audio_seconds;  // 0: no sound stream
    } cases[] = {
        {"long music cut to the video", long_music, {clip_built, mixing, writing, done}, 2.0},
        {"short music ends early", short_music, {clip_built, mixing, writing, done}, 1.2},
        {"no music", "", {clip_built, writing, done}, 0},
        {"music removed since", (dir / "gone.mp3").string(), {clip_built, writing, done}, 0},
        {"undecodable music", text, {clip_built, mixing, writing, done}, 0},
        {"a folder", folder, {clip_built, mixing, writing, done}, 0},
        {"a playlist of good music", playlist, {clip_built, mixing, writing, done}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ReportRecorder recorder;
        const std::string output = (dir / "video.mp4").string();
        ASSERT_EQ(engine.create_video(images, c.music, output, 1, 0, "fit", "both", &recorder), output);
        EXPECT_EQ(from_clip_on(recorder.reports()), c.reports);

        const test_support::VideoProbe probe = test_support::probe_video(output);
        EXPECT_EQ(probe.video_frames, 48);
        if (c.audio_seconds == 0) {
            EXPECT_EQ(probe.audio_codec, "");
            continue;
        }
        EXPECT_EQ(probe.audio_codec, "aac");
        EXPECT_NEAR(probe.audio_seconds, c.audio_seconds, 1e-3);
        EXPECT_LE(probe.audio_seconds, probe.video_seconds + 1e-6);
    }
}

}  // namespace
}  // namespace vistaloom
