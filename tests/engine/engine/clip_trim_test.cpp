// SPDX-License-Identifier: GPL-2.0-or-later
// Clips trimmed to their moment: from a clip whose pictures and sound tell
// their own time, the slide shows and plays exactly the part asked, at the
// frames asked and as long as asked; a clip's sound switched off is silent;
// a moving photo's motion trims alike.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <vistaloom/frame_source.h>
#include <vistaloom/render.h>
#include <vistaloom/slideshow_plan.h>
#include "plan_on_canvas.h"
#include "support/clip_files.h"
#include "support/moving_photo_files.h"
#include "support/plan_frames.h"
#include "support/music_fixtures.h"
#include "support/scratch_directory.h"

namespace vistaloom {
namespace {

using test_support::all_frames;
using test_support::ScratchDirectory;
using test_support::Sound;
using test_support::telling_pitch;
using test_support::telling_second;

constexpr int FPS = 24;
constexpr CanvasSize SMALL{64, 64};
constexpr int CLIP_FPS = 30;
constexpr double CLIP_SECONDS = 10;

// The second of the telling clip a time of its own shows: that of its
// latest frame at or before the time.
int second_due(double t) {
    const double frame = std::floor(t * CLIP_FPS + 1e-6);
    return static_cast<int>(std::floor(frame / CLIP_FPS));
}

int second_shown(const Frame& frame) { return telling_second(frame.view().row(32)[3 * 32 + 1]); }

bool shows_red(const Frame& frame) {
    const std::uint8_t* centre = frame.view().row(32) + 3 * 32;
    return centre[0] > 200 && centre[1] < 60;
}

struct Fixture {
    ScratchDirectory dir;
    std::string photo = (dir / "red.png").string();
    std::string clip = (dir / "telling.mp4").string();
    explicit Fixture(const std::string& clip_name = "telling.mp4") : clip((dir / clip_name).string()) {
        QImage image(40, 40, QImage::Format_RGB888);
        image.fill(Qt::red);
        image.save(QString::fromStdString(photo));
        test_support::make_telling_clip(clip, {CLIP_SECONDS});
    }
};

Slideshow slideshow_of(std::vector<Slide> slides, int transition_interval = NO_TRANSITIONS) {
    Slideshow show;
    show.slides = std::move(slides);
    show.transition_interval = transition_interval;
    show.resize = ResizeMode::fill;
    show.seed = 4;
    return show;
}

Slide trimmed(const std::string& clip, std::optional<double> in, std::optional<double> out) {
    Slide slide{clip, {}, {}};
    slide.clip_in = in;
    slide.clip_out = out;
    return slide;
}

// Photo (1 s), the trimmed clip, photo (1 s), joined by cuts: the clip's
// run starts at 1 s, and at each of its frames shows the clip's own time
// from the in point on; its sound there is that time's pitch, changing
// where its picture does.
void check_trims_of(const std::string& clip_name) {
    const Fixture f(clip_name);
    struct Case {
        const char* label;
        std::optional<double> in, out;
        double plays_from, plays_to;
    };
    for (const Case& c : std::vector<Case>{
             {"a part in the middle", 2, 5, 2, 5},
             {"from just before a key frame, which B-frames show after its stamp", 5.95, 7.5, 5.95, 7.5},
             {"from the start", {}, 1.5, 0, 1.5},
             {"to the end", 8.5, {}, 8.5, CLIP_SECONDS},
             {"an out point past the end plays to the end", 9, 12, 9, CLIP_SECONDS}}) {
        SCOPED_TRACE(c.label);
        const SlideshowPlan plan =
            plan_on_canvas(slideshow_of({{f.photo, 1.0, {}}, trimmed(f.clip, c.in, c.out), {f.photo, 1.0, {}}}),
                           SMALL, nullptr, nullptr);
        const RenderPlan::Image& image = plan.choices().images[1];
        ASSERT_TRUE(image.clip_in && image.clip_out && image.clip_seconds);
        EXPECT_NEAR(*image.clip_in, c.plays_from, 1e-9);
        // A container's length may run a little past its last frame's.
        EXPECT_NEAR(*image.clip_out, c.plays_to, 0.01);
        const int run = static_cast<int>(std::lround((c.plays_to - c.plays_from) * FPS));
        ASSERT_EQ(plan.frame_count(), static_cast<std::size_t>(2 * FPS + run));

        const std::vector<FramePtr> frames = all_frames(plan);
        for (int k = 0; k < static_cast<int>(frames.size()); ++k) {
            SCOPED_TRACE(k);
            const bool in_run = k >= FPS && k < FPS + run;
            EXPECT_EQ(shows_red(*frames[k]), !in_run);
            if (in_run) {
                EXPECT_EQ(second_shown(*frames[k]), second_due(c.plays_from + double(k - FPS) / FPS));
            }
        }

        // Scrubbed as a player does: its last frame, back to its first, then
        // its middle.
        FrameSource scrubbed(plan);
        for (const int k : {FPS + run - 1, FPS, FPS + run / 2}) {
            SCOPED_TRACE(k);
            EXPECT_EQ(second_shown(*scrubbed.frame_at(k)), second_due(c.plays_from + double(k - FPS) / FPS));
        }

        const std::string out = (f.dir / "trimmed.mp4").string();
        render(plan, out);
        const Sound sound = test_support::decode_sound(out);
        EXPECT_LT(sound.rms(0, 0.1, 0.95), 0.01);
        EXPECT_LT(sound.rms(0, 1.05 + run / double(FPS), 1.9 + run / double(FPS)), 0.01);
        // Each whole second of the clip's time that the part holds, on the
        // video's time line, a little inside its edges.
        for (int second = 0; second < CLIP_SECONDS; ++second) {
            const double from = std::max<double>(second, c.plays_from);
            const double to = std::min<double>(second + 1, c.plays_to);
            if (to - from < 0.1) continue;
            SCOPED_TRACE(second);
            const double at = 1.0 - c.plays_from;
            EXPECT_GT(sound.tone_level(telling_pitch(second), at + from + 0.03, at + to - 0.03), 0.35);
            for (const int other : {second - 1, second + 1})
                EXPECT_LT(sound.tone_level(telling_pitch(other), at + from + 0.03, at + to - 0.03), 0.05);
            // Where the pitch changes, to a few milliseconds: just before
            // the second, the one before it; just after, its own.
            if (second <= c.plays_from + 0.1 || second >= c.plays_to - 0.1) continue;
            const double change = at + second;
            EXPECT_GT(sound.tone_level(telling_pitch(second - 1), change - 0.05, change - 0.01), 0.35);
            EXPECT_LT(sound.tone_level(telling_pitch(second), change - 0.05, change - 0.01), 0.04);
            EXPECT_GT(sound.tone_level(telling_pitch(second), change + 0.01, change + 0.05), 0.35);
            EXPECT_LT(sound.tone_level(telling_pitch(second - 1), change + 0.01, change + 0.05), 0.04);
        }
    }
}

// A phone's MP4 (H.264 with B-frames under an edit list, AAC) and a WebM
// (VP9, Opus).
TEST(ClipTrim, ATrimmedSlideShowsAndPlaysExactlyTheAskedPart) {
    for (const char* const name : {"telling.mp4", "telling.webm"}) {
        SCOPED_TRACE(name);
        check_trims_of(name);
    }
}

// Pieces of 1, 2 and 1 s, joined by transitions that overlap them, come
// out as long as they were asked: the video lasts their 4 s, and the
// middle of each piece shows its own seconds.
TEST(ClipTrim, TrimmedPiecesComeOutAsLongAsTheyWereAsked) {
    const Fixture f;
    const SlideshowPlan plan = plan_on_canvas(
        slideshow_of({trimmed(f.clip, 1, 2), trimmed(f.clip, 4, 6), trimmed(f.clip, 8, 9)}, 0), SMALL, nullptr,
        nullptr);
    EXPECT_EQ(plan.frame_count(), 4u * FPS);
    const std::vector<double> lengths = {1, 2, 1};
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        ASSERT_TRUE(plan.choices().images[i].clip_seconds);
        EXPECT_DOUBLE_EQ(*plan.choices().images[i].clip_seconds, lengths[i]);
    }
    FrameSource source(plan);
    // A piece's moment m shows at its run's start plus m; the runs start at
    // 0, 1 and 3 s, each past the half of the transition into it.
    EXPECT_EQ(second_shown(*source.frame_at(6)), 1);
    EXPECT_EQ(second_shown(*source.frame_at(FPS + FPS / 2)), 4);
    EXPECT_EQ(second_shown(*source.frame_at(2 * FPS)), 5);
    EXPECT_EQ(second_shown(*source.frame_at(3 * FPS + 18)), 8);
}

// sound=off: under music that keeps the clips' sound, a clip switched off
// is silent and lowers nothing; switched on, its pitch plays.
TEST(ClipTrim, AClipsSoundSwitchedOffIsSilentAndLowersNothing) {
    const Fixture f;
    const std::string music = (f.dir / "music.wav").string();
    test_support::write_wav(music, {48000, 2, 10.0, 0.5});
    for (const bool sound_on : {true, false}) {
        SCOPED_TRACE(sound_on);
        Slide clip = trimmed(f.clip, 2, 4);
        clip.clip_sound = sound_on;
        Slideshow show = slideshow_of({{f.photo, 1.0, {}}, clip, {f.photo, 1.0, {}}});
        show.music.songs = {music};
        show.music.clip_sound = true;
        const std::string out = (f.dir / "switched.mp4").string();
        render(plan_on_canvas(show, SMALL, nullptr, nullptr), out);
        const Sound sound = test_support::decode_sound(out);
        EXPECT_NEAR(sound.tone_level(telling_pitch(2), 1.1, 1.9), sound_on ? 0.5 : 0, 0.05);
        EXPECT_NEAR(sound.tone_level(440, 1.1, 2.9), sound_on ? 0.15 : 0.5, 0.03);
    }
}

// A Motion Photo whose video tells its time, trimmed: the part asked plays,
// then the still holds; a plan made from an earlier one of the photo
// untrimmed takes the video from it and still trims it.
TEST(ClipTrim, AMovingPhotosMotionPlaysTheAskedPartThenHoldsTheStill) {
    const Fixture f;
    const std::string photo = (f.dir / "moving.jpg").string();
    test_support::make_still(photo, "red");
    std::ifstream video(f.clip, std::ios::binary);
    test_support::make_motion_photo(photo, test_support::MotionForm::camera,
                                    std::string(std::istreambuf_iterator<char>(video), {}), 1500000);
    Slideshow show = slideshow_of({{photo, {}, {}}});
    show.moving_photos = true;
    const SlideshowPlan untrimmed = plan_on_canvas(show, SMALL, nullptr, nullptr);
    ASSERT_TRUE(untrimmed.choices().images[0].motion_seconds);
    EXPECT_DOUBLE_EQ(*untrimmed.choices().images[0].motion_seconds, 1.5);
    EXPECT_FALSE(untrimmed.choices().images[0].clip_in);

    show.slides[0].clip_in = 3;
    show.slides[0].clip_out = 4.5;
    for (const bool from_earlier : {false, true}) {
        SCOPED_TRACE(from_earlier);
        const SlideshowPlan plan =
            from_earlier ? plan_on_canvas(show, SMALL, ReducedPlan{SMALL, 2, &untrimmed.video()}, nullptr, nullptr)
                         : plan_on_canvas(show, SMALL, nullptr, nullptr);
        const RenderPlan::Image& image = plan.choices().images[0];
        ASSERT_TRUE(image.motion_seconds && image.clip_in && image.clip_out);
        EXPECT_DOUBLE_EQ(*image.motion_seconds, 1.5);
        EXPECT_DOUBLE_EQ(*image.clip_in, 3);
        EXPECT_DOUBLE_EQ(*image.clip_out, 4.5);
        const std::vector<FramePtr> frames = all_frames(plan);
        ASSERT_EQ(frames.size(), 3u * FPS);
        for (int k = 0; k < 3 * FPS; ++k) {
            SCOPED_TRACE(k);
            const bool motion = k < 36;
            EXPECT_EQ(shows_red(*frames[k]), !motion);
            if (motion) {
                EXPECT_EQ(second_shown(*frames[k]), second_due(3 + double(k) / FPS));
            }
        }
    }
}

}  // namespace
}  // namespace vistaloom
