// SPDX-License-Identifier: GPL-2.0-or-later
// Clips among the photos of a slideshow: planned for their own length and
// written frame by frame at the clip's real speed.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <vistaloom/clip_thumbnail.h>
#include <vistaloom/engine_error.h>
#include <vistaloom/frame_source.h>
#include <vistaloom/render.h>
#include <vistaloom/slideshow_plan.h>
#include <vistaloom/video_engine.h>
#include "plan_on_canvas.h"
#include "support/clip_files.h"
#include "support/engine_failure.h"
#include "support/scratch_directory.h"

namespace vistaloom {
namespace {

using test_support::make_clip;
using test_support::ScratchDirectory;

constexpr int FPS = 24;
constexpr CanvasSize SMALL{64, 64};

// Frame n of the clip shows at n² / 100 s (up to 1 s) in grey level
// 16 + 18 n: each picture tells which frame it is.
std::string telling_clip(const ScratchDirectory& dir) {
    const std::string path = (dir / "telling.mp4").string();
    make_clip(path,
              "color=c=black:s=32x32:r=25:d=0.44,geq=lum='16+18*N':cb=128:cr=128,settb=1/1000,"
              "setpts='N*N*10'",
              {"-fps_mode", "passthrough", "-video_track_timescale", "1000", "-c:v", "libx264",
               "-pix_fmt", "yuv420p"});
    return path;
}

int clip_frame_due(double t) {
    int due = 0;
    for (int n = 0; n <= 10; ++n)
        if (n * n / 100.0 <= t + 1e-9) due = n;
    return due;
}

std::string red_photo(const ScratchDirectory& dir) {
    const std::string path = (dir / "red.png").string();
    QImage image(40, 40, QImage::Format_RGB888);
    image.fill(Qt::red);
    image.save(QString::fromStdString(path));
    return path;
}

Slideshow photo_clip_photo(const std::string& photo, const std::string& clip, std::optional<double> clip_slide_seconds) {
    Slideshow show;
    show.slides = {{photo, 1.0, {}}, {clip, clip_slide_seconds, {}}, {photo, 1.0, {}}};
    show.transition_interval = NO_TRANSITIONS;
    show.resize = ResizeMode::fill;
    show.seed = 3;
    return show;
}

// The clip's run starts one second in; at each of its frames the video
// shows the clip's latest frame at or before the time since the run began.
// A slide's seconds for a clip cut it there.
TEST(ClipSlides, AClipPlaysAtItsRealSpeedForItsOwnLength) {
    ScratchDirectory dir;
    const std::string photo = red_photo(dir);
    const std::string clip = telling_clip(dir);
    for (const std::optional<double> seconds : {std::optional<double>{}, std::optional<double>{0.5}}) {
        SCOPED_TRACE(seconds.value_or(0));
        const SlideshowPlan plan = plan_on_canvas(photo_clip_photo(photo, clip, seconds), SMALL, nullptr, nullptr);
        const int clip_frames = seconds ? 12 : 24;
        ASSERT_EQ(plan.frame_count(), static_cast<std::size_t>(48 + clip_frames));
        ASSERT_TRUE(plan.choices().images[1].clip_seconds);
        EXPECT_EQ(plan.choices().images[1].zoom, ZoomType::none);
        EXPECT_FALSE(plan.choices().images[1].clip_cut);

        const std::filesystem::path frames = dir / (seconds ? "cut" : "whole");
        render_frames(plan, frames.string());
        for (int k = 20; k < 28 + clip_frames; ++k) {
            SCOPED_TRACE(k);
            const QImage picture(QString::fromStdString(
                (frames / ("frame-" + std::string(6 - std::to_string(k).size(), '0') + std::to_string(k) + ".png"))
                    .string()));
            ASSERT_FALSE(picture.isNull());
            const QColor centre = picture.pixelColor(32, 32);
            if (k < 24 || k >= 24 + clip_frames) {
                EXPECT_GT(centre.red(), 200);
                EXPECT_LT(centre.green(), 60);
                continue;
            }
            const int shown = static_cast<int>(std::lround(centre.green() * 219.0 / 255.0 / 18.0));
            EXPECT_EQ(shown, clip_frame_due(static_cast<double>(k - 24) / FPS));
        }
    }
}

TEST(ClipSlides, AnUnreadableClipFailsThePlanAsAnUnreadablePhotoDoes) {
    ScratchDirectory dir;
    const std::string photo = red_photo(dir);
    const std::string sound = (dir / "sound.mov").string();
    test_support::run_ffmpeg({"-f", "lavfi", "-i", "sine=d=0.5", "-c:a", "aac", sound});
    const std::string junk = (dir / "junk.webm").string();
    std::ofstream(junk) << "no clip here";
    for (const auto& [path, kind] : std::vector<std::pair<std::string, ErrorKind>>{
             {(dir / "gone.m4v").string(), ErrorKind::image_missing},
             {sound, ErrorKind::image_unsupported},
             {junk, ErrorKind::image_unsupported}}) {
        SCOPED_TRACE(path);
        const auto error = test_support::engine_failure(
            [&] { plan_on_canvas(photo_clip_photo(photo, path, std::nullopt), SMALL, nullptr, nullptr); });
        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind(), kind);
        EXPECT_EQ(error->file(), path);
    }
}

// A phone's portrait clip, stored sideways with its display matrix: every
// frame of it in the video stands upright (red on top, blue below), the
// first (the plan's picture) and the decoded ones alike; a frame source
// smaller than the canvas plays it too, not its first frame still.
TEST(ClipSlides, APortraitClipStandsUprightOnEveryFrameAtAnySize) {
    ScratchDirectory dir;
    const std::string photo = red_photo(dir);
    // Stored landscape: red at the right, blue at the left, so turned a
    // quarter counterclockwise red is on top. Its brightness rises with time.
    const std::string stored = (dir / "stored.mp4").string();
    make_clip(stored,
              "color=c=blue:s=64x32:r=24:d=1,drawbox=x=32:y=0:w=32:h=32:c=0x800000:t=fill,"
              "eq=brightness='0.4*t':eval=frame",
              {"-c:v", "libx264", "-pix_fmt", "yuv420p"});
    const std::string portrait = (dir / "portrait.mp4").string();
    test_support::tag_rotation(stored, portrait, 90);
    Slideshow show = photo_clip_photo(photo, portrait, std::nullopt);
    const SlideshowPlan plan = plan_on_canvas(show, {32, 64}, nullptr, nullptr);
    for (const CanvasSize size : {CanvasSize{32, 64}, CanvasSize{16, 32}}) {
        SCOPED_TRACE(size.width);
        FrameSource source(plan, size);
        int previous_red = -1;
        for (std::size_t k = 24; k < 48; k += 4) {
            SCOPED_TRACE(k);
            const FramePtr frame = source.frame_at(k);
            const std::uint8_t* top = frame->view().row(size.height / 4) + 3 * (size.width / 2);
            const std::uint8_t* bottom = frame->view().row(3 * size.height / 4) + 3 * (size.width / 2);
            EXPECT_GT(top[0], top[2] + 40);
            EXPECT_GT(bottom[2], bottom[0] + 40);
            // Moving: each frame brighter than the one before.
            EXPECT_GT(top[0], previous_red);
            previous_red = top[0];
        }
    }
}

// A clip's length as its row shows it, as phones do.
TEST(ClipSlides, AClipsLengthReadsAsAPhoneShowsIt) {
    for (const auto& [seconds, text] : std::vector<std::pair<double, std::string>>{
             {0.4, "0:00"}, {6.6, "0:07"}, {59.5, "1:00"}, {65, "1:05"}, {754, "12:34"}}) {
        EXPECT_EQ(clip_length_text(seconds), text) << seconds;
    }
    ScratchDirectory dir;
    const std::string stored = (dir / "stored.mp4").string();
    make_clip(stored, "color=c=green:s=64x32:d=2.2:r=10", {"-c:v", "libx264", "-pix_fmt", "yuv420p"});
    const std::string portrait = (dir / "portrait.mov").string();
    test_support::tag_rotation(stored, portrait, 90);
    const ClipThumbnail thumbnail = decode_clip_thumbnail(portrait, 48, 48);
    EXPECT_EQ(thumbnail.picture.width(), 24);
    EXPECT_EQ(thumbnail.picture.height(), 48);
    EXPECT_NEAR(thumbnail.seconds, 2.2, 0.05);
}

// The preview fits a clip's first frame as the video does.
TEST(ClipSlides, ThePreviewShowsAClipsFirstFrameFitted) {
    ScratchDirectory dir;
    const std::string clip = (dir / "green.m4v").string();
    make_clip(clip, "color=c=green:s=32x16:d=0.5:r=10,drawbox=x=0:y=0:w=32:h=16:c=blue:t=fill:enable='gte(t,0.2)'",
              {"-c:v", "libx264", "-pix_fmt", "yuv420p", "-f", "mp4"});
    const VideoEngine engine(64, 64);
    const FramePtr filled = engine.process_image(clip, "fill");
    ASSERT_EQ(filled->width(), 64);
    ASSERT_EQ(filled->height(), 64);
    const std::uint8_t* centre = filled->view().row(32) + 3 * 32;
    EXPECT_GT(centre[1], 100);  // green: the first frame, not a later blue one
    EXPECT_LT(centre[2], 60);
}

}  // namespace
}  // namespace vistaloom
