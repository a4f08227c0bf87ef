// SPDX-License-Identifier: GPL-2.0-or-later
// What the window's player plays: the video's frames at its size, made
// ahead as asked, and the video's music.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>

#include <vistaloom/frame_source.h>
#include <vistaloom/player_frames.h>
#include <vistaloom/player_plan.h>
#include <vistaloom/slideshow_plan.h>
#include "support/music_fixtures.h"
#include "support/test_images.h"

namespace vistaloom {
namespace {

using namespace std::chrono_literals;

Slideshow three_photos(const test_support::ImageFiles& files) {
    Slideshow show;
    for (int i = 0; i < 3; ++i) {
        const int width = i == 1 ? 900 : 1400;
        show.slides.push_back({files.save(test_support::photo_like_qimage(width, 2200 - width),
                                          QString("photo%1.jpg").arg(i)),
                               std::nullopt, {}});
    }
    show.seconds_per_slide = 2;
    show.transition_interval = 1;
    show.seed = 5;
    return show;
}

// Mean absolute difference of two frames of one size, per channel value.
double mean_difference(const Frame& a, const Frame& b) {
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        const std::uint8_t* row_a = a.data() + y * a.stride();
        const std::uint8_t* row_b = b.data() + y * b.stride();
        for (int x = 0; x < a.width() * 3; ++x) sum += std::abs(row_a[x] - row_b[x]);
    }
    return sum / (static_cast<double>(a.width()) * a.height() * 3);
}

// Waits, through the ready callback, until frame `index` has been made.
class ReadyWaiter {
public:
    std::function<void()> callback() {
        return [this] {
            const std::lock_guard lock(mutex_);
            ++calls_;
            changed_.notify_all();
        };
    }
    FramePtr wait_for(const PlayerFrames& frames, std::size_t index) {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, 20s, [&] { return frames.ready(index) != nullptr; });
        return frames.ready(index);
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int calls_ = 0;
};

TEST(PlayerPlan, ShowsTheVideosFramesScaledDown) {
    const test_support::ImageFiles files;
    Slideshow show = three_photos(files);
    show.resize = ResizeMode::fill;
    const SlideshowPlan video = plan(show);
    const SlideshowPlan player = plan_for_player(show);

    ASSERT_EQ(player.canvas(), (CanvasSize{540, 960}));
    // The same choices: timing, zoom kinds, transitions.
    ASSERT_EQ(player.frame_count(), video.frame_count());
    ASSERT_EQ(player.choices().images.size(), video.choices().images.size());
    for (std::size_t i = 0; i < video.choices().images.size(); ++i) {
        EXPECT_EQ(player.choices().images[i].zoom, video.choices().images[i].zoom) << i;
        EXPECT_EQ(player.choices().images[i].start, video.choices().images[i].start) << i;
    }
    ASSERT_EQ(player.choices().transitions.size(), video.choices().transitions.size());
    for (std::size_t i = 0; i < video.choices().transitions.size(); ++i) {
        EXPECT_EQ(player.choices().transitions[i].kind, video.choices().transitions[i].kind) << i;
    }

    // The video's own frames scaled to the player's size, against the
    // player's: the cover's first frame, a hold, inside and at the end of a
    // transition, the last frame. Filled, the frames have no blurred
    // background, whose blur differs with the size it is made at.
    FrameSource scaled(video, player.canvas());
    ReadyWaiter waiter;
    PlayerFrames frames(player, player.canvas(), waiter.callback());
    const std::size_t last = video.frame_count() - 1;
    for (const std::size_t index : {std::size_t{0}, std::size_t{30}, std::size_t{40},
                                    std::size_t{59}, std::size_t{100}, last}) {
        frames.aim(index, false);
        const FramePtr shown = waiter.wait_for(frames, index);
        ASSERT_NE(shown, nullptr) << "frame " << index;
        ASSERT_EQ(shown->width(), 540);
        ASSERT_EQ(shown->height(), 960);
        // Close to the video's frame at that time, and closer than to its
        // neighbours': the same time, not a frame early or late.
        const double same = mean_difference(*shown, *scaled.frame_at(index));
        EXPECT_LT(same, 3.0) << "frame " << index;
        for (const std::size_t neighbour : {index - 1, index + 1}) {
            if (neighbour > last) continue;  // before the first or after the last
            EXPECT_LE(same, mean_difference(*shown, *scaled.frame_at(neighbour))) << index;
        }
    }
}

TEST(PlayerPlan, CanvasIsHalfTheVideosWithEvenSides) {
    const struct {
        CanvasShape shape;
        CanvasSize size;
    } cases[] = {{CanvasShape::tall_9_16, {540, 960}},
                 {CanvasShape::portrait_4_5, {540, 674}},
                 {CanvasShape::square_1_1, {540, 540}},
                 {CanvasShape::wide_16_9, {960, 540}}};
    for (const auto& c : cases) EXPECT_EQ(player_canvas(c.shape), c.size) << name_of(c.shape);
}

// A small plan, quick to make frames of.
SlideshowPlan small_plan(const test_support::ImageFiles& files) {
    Slideshow show = three_photos(files);
    show.canvas = CanvasShape::square_1_1;
    return plan_for_player(show);
}

TEST(PlayerFrames, PausedMakesOnlyTheFrameAskedFor) {
    const test_support::ImageFiles files;
    ReadyWaiter waiter;
    PlayerFrames frames(small_plan(files), {540, 540}, waiter.callback(), 6);
    frames.aim(20, false);
    ASSERT_NE(waiter.wait_for(frames, 20), nullptr);
    // Nothing else was made: a paused player costs nothing more.
    for (std::size_t index : {19, 21, 22}) EXPECT_EQ(frames.ready(index), nullptr) << index;
}

TEST(PlayerFrames, PlayingMakesTheLookaheadAndLetsPassedFramesGo) {
    const test_support::ImageFiles files;
    ReadyWaiter waiter;
    PlayerFrames frames(small_plan(files), {540, 540}, waiter.callback(), 6);
    frames.aim(10, true);
    ASSERT_NE(waiter.wait_for(frames, 15), nullptr);
    for (std::size_t index = 10; index < 16; ++index) EXPECT_NE(frames.ready(index), nullptr) << index;
    EXPECT_EQ(frames.ready(16), nullptr);

    frames.aim(13, true);
    EXPECT_EQ(frames.ready(12), nullptr);  // passed: dropped, not kept
    EXPECT_NE(frames.ready(13), nullptr);  // still ahead: kept
    ASSERT_NE(waiter.wait_for(frames, 18), nullptr);

    // A jump back makes the frame there anew.
    frames.aim(2, false);
    EXPECT_NE(waiter.wait_for(frames, 2), nullptr);
    // Past the end there is nothing to make, and asking is harmless.
    frames.aim(frames.frame_count() + 5, true);
    EXPECT_EQ(frames.ready(frames.frame_count()), nullptr);
}

TEST(PlayerFrames, GoesWhileAFrameIsBeingMade) {
    const test_support::ImageFiles files;
    const SlideshowPlan planned = small_plan(files);
    for (int round = 0; round < 5; ++round) {
        PlayerFrames frames(planned, {540, 540}, [] {}, 12);
        frames.aim(static_cast<std::size_t>(round * 7), true);
    }  // each goes at once; the pool finishes its frame and drops it
}

TEST(PlayerMusic, IsTheVideosMusicCutAndFaded) {
    const test_support::ImageFiles files;
    const std::string wav = files.path("tone.wav");
    test_support::write_constant_wav(wav, 48000, 20, 0.5);
    Slideshow show = three_photos(files);
    show.canvas = CanvasShape::square_1_1;
    show.music.path = wav;
    show.music.fade = FadeMode::both;
    const SlideshowPlan planned = plan_for_player(show);

    const std::vector<std::int16_t> samples = player_music(planned);
    // Cut to the video: 3 × 2 s of stereo.
    ASSERT_EQ(samples.size(), planned.frame_count() * 48000 / 24 * 2);
    const double full = 0.5 * 32767;
    // Faded in from silence and out to it; full in the middle.
    EXPECT_NEAR(samples[0], 0, 200);
    EXPECT_NEAR(samples[samples.size() / 2], full, 200);
    EXPECT_NEAR(samples[samples.size() / 2 + 1], full, 200);  // the other channel
    EXPECT_LT(std::abs(samples[samples.size() - 2]), 200);
}

TEST(PlayerMusic, IsEmptyWithoutUsableMusic) {
    const test_support::ImageFiles files;
    const SlideshowPlan planned = small_plan(files);
    EXPECT_TRUE(player_music(planned).empty());

    Slideshow show = planned.slideshow();
    show.music.path = files.write("broken.mp3", QByteArray("not a sound at all", 18));
    EXPECT_TRUE(player_music(plan_for_player(show)).empty());
}

}  // namespace
}  // namespace vistaloom
