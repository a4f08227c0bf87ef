// SPDX-License-Identifier: GPL-2.0-or-later
// What the window's player plays: the video's frames at its size, made
// ahead as asked, and the video's music.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>

#include <vistaloom/frame_source.h>
#include <vistaloom/player_frames.h>
#include <vistaloom/player_plan.h>
#include <vistaloom/slideshow_plan.h>
#include "lanczos_resample.h"
#include "planned_video.h"
#include "support/face_photos.h"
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
    // The frames are asked for without this lock held: the player calls
    // back under its own lock, so holding both would invert their order.
    FramePtr wait_for(const PlayerFrames& frames, std::size_t index) {
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        std::unique_lock lock(mutex_);
        while (true) {
            const int seen = calls_;
            lock.unlock();
            if (FramePtr frame = frames.ready(index)) return frame;
            lock.lock();
            if (!changed_.wait_until(lock, deadline, [&] { return calls_ != seen; })) {
                lock.unlock();
                return frames.ready(index);
            }
        }
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int calls_ = 0;
};

// Mean absolute difference of two frames of one size, per channel value,
// seen at a quarter of their size: what the eye sees of them, without the
// fine grain that a fraction of a pixel's shift, made by fitting at another
// size, turns into a difference.
double seen_difference(const Frame& a, const Frame& b) {
    const auto quarter = [](const Frame& frame) {
        return make_frame(resample_lanczos(frame.view(), frame.width() / 4, frame.height() / 4));
    };
    return mean_difference(*quarter(a), *quarter(b));
}

TEST(PlayerPlan, ShowsTheVideosFramesScaledDown) {
    const test_support::ImageFiles files;
    const std::string face = files.save(
        test_support::portraits_on_canvas(1400, 1000, {QPoint(700, 100)}), "face.jpg", "jpg", 90);
    const struct {
        const char* name;
        ResizeMode resize;
        Framing framing;
        CanvasShape canvas;
        bool text;
        bool views = false;  // the first slide pans, the second zooms, along view paths
    } cases[] = {
        {"filled", ResizeMode::fill, Framing::center, CanvasShape::tall_9_16, false},
        {"fitted, with words", ResizeMode::fit, Framing::center, CanvasShape::tall_9_16, true},
        {"filled about a face, with words", ResizeMode::fill, Framing::faces, CanvasShape::tall_9_16, true},
        {"fitted about a face", ResizeMode::fit, Framing::faces, CanvasShape::tall_9_16, false},
        // 540 × 674: not quite half of 1350, the side kept even.
        {"filled on 4:5", ResizeMode::fill, Framing::center, CanvasShape::portrait_4_5, false},
        {"fitted on 1:1", ResizeMode::fit, Framing::center, CanvasShape::square_1_1, false},
        {"fitted on 16:9, with words", ResizeMode::fit, Framing::center, CanvasShape::wide_16_9, true},
        {"along view paths, with words", ResizeMode::fit, Framing::center, CanvasShape::tall_9_16, true, true},
        {"along view paths on 16:9", ResizeMode::fill, Framing::center, CanvasShape::wide_16_9, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Slideshow show = three_photos(files);
        show.resize = c.resize;
        show.framing = c.framing;
        show.canvas = c.canvas;
        if (c.framing == Framing::faces) show.slides[1].path = face;
        if (c.views) {
            show.slides[0].view = ViewPath{{0.3, 0.4, 1.2}, PhotoView{0.6, 0.5, 1.2}};
            show.slides[1].view = ViewPath{{0.5, 0.5, 1}, PhotoView{0.4, 0.6, 2.5}};
        }
        if (c.text) {
            show.slides[0].caption = "海辺の朝\n二日目";
            show.slides[1].caption = "The dunes at dawn, a long caption that will wrap over lines";
        }
        const SlideshowPlan video = plan(show);
        const SlideshowPlan player = plan_for_player(show);
        ASSERT_EQ(player.canvas(), player_canvas(c.canvas));
        // The same choices: timing, zoom kinds, transitions, framing.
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
        ASSERT_EQ(player.choices().framings.size(), video.choices().framings.size());
        if (c.framing == Framing::faces) {
            EXPECT_EQ(video.choices().framings.at(1).faces.size(), 1u);
        }
        for (std::size_t i = 0; i < video.choices().framings.size(); ++i) {
            EXPECT_EQ(player.choices().framings[i].faces.size(), video.choices().framings[i].faces.size());
        }

        // The video's own frames, scaled down to the player's size, against
        // the ones the player shows: the cover's first frame, a hold, inside
        // and near the end of a transition, a later hold, the last frame.
        FrameSource full(video);
        ReadyWaiter waiter;
        PlayerFrames frames(player, player.canvas(), waiter.callback());
        const CanvasSize size = player.canvas();
        const auto video_frame = [&](std::size_t index) {
            return make_frame(resample_lanczos(full.frame_at(index)->view(), size.width, size.height));
        };
        const std::size_t last = video.frame_count() - 1;
        const struct {
            std::size_t index;
            bool in_transition;  // its neighbours differ from it
        } times[] = {{0, false}, {30, false}, {40, true}, {59, true}, {100, false}, {last, false}};
        for (const auto& time : times) {
            frames.aim(time.index, false);
            const FramePtr shown = waiter.wait_for(frames, time.index);
            ASSERT_NE(shown, nullptr) << "frame " << time.index;
            ASSERT_EQ(shown->width(), size.width);
            ASSERT_EQ(shown->height(), size.height);
            const double same = seen_difference(*shown, *video_frame(time.index));
            EXPECT_LT(same, 2.0) << "frame " << time.index;
            // Closer to the video's frame at that time than to its
            // neighbours': the same time, not a frame early or late.
            if (time.in_transition) {
                for (const std::size_t neighbour : {time.index - 1, time.index + 1}) {
                    EXPECT_LT(same, seen_difference(*shown, *video_frame(neighbour))) << time.index;
                }
            }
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

// Frames of two plans of the same slideshow, equal byte for byte.
void expect_same_frames(const SlideshowPlan& a, const SlideshowPlan& b) {
    ASSERT_EQ(a.frame_count(), b.frame_count());
    ASSERT_EQ(a.canvas(), b.canvas());
    FrameSource from_a(a);
    FrameSource from_b(b);
    for (const std::size_t index : {std::size_t{0}, std::size_t{40}, std::size_t{59}, a.frame_count() - 1}) {
        const FramePtr frame_a = from_a.frame_at(index);
        const FramePtr frame_b = from_b.frame_at(index);
        for (int y = 0; y < frame_a->height(); ++y) {
            ASSERT_EQ(std::memcmp(frame_a->data() + y * frame_a->stride(),
                                  frame_b->data() + y * frame_b->stride(),
                                  static_cast<std::size_t>(frame_a->width()) * 3),
                      0)
                << "frame " << index << ", row " << y;
        }
    }
}

// A change in the window is planned again: the photos fitted alike are
// taken from the plan on screen instead of being decoded again, and the
// plan is the one made afresh.
TEST(PlayerPlan, AChangeTakesThePhotosFittedAlikeFromTheEarlierPlan) {
    const test_support::ImageFiles files;
    const Slideshow first = three_photos(files);
    const SlideshowPlan earlier = plan_for_player(first);
    const auto fitted_of = [](const SlideshowPlan& plan, const std::string& path) {
        const std::vector<Slide> slides = slides_in_video_order(plan.slideshow());
        for (std::size_t i = 0; i < slides.size(); ++i)
            if (slides[i].path == path) return plan.video().slides[i].fitted.frame.get();
        return static_cast<const Frame*>(nullptr);
    };
    const std::string rewritten = files.save(test_support::photo_like_qimage(1400, 800), "rewritten.jpg");
    Slideshow with_rewritten = first;
    with_rewritten.slides[2].path = rewritten;
    const SlideshowPlan before_rewrite = plan_for_player(with_rewritten);

    const struct {
        const char* name;
        std::function<void(Slideshow&)> change;
        const SlideshowPlan& from;
        bool taken;  // the earlier plan's photos serve
    } cases[] = {
        {"a caption", [](Slideshow& s) { s.slides[1].caption = "京都にて"; }, earlier, true},
        {"the seconds", [](Slideshow& s) { s.seconds_per_slide = 4; }, earlier, true},
        {"the cover and the order",
         [](Slideshow& s) {
             std::swap(s.slides[0], s.slides[2]);
             s.cover = 1;
         },
         earlier, true},
        {"the transitions and the seed",
         [](Slideshow& s) {
             s.transition_interval = 3;
             s.seed = 9;
         },
         earlier, true},
        {"the resizing", [](Slideshow& s) { s.resize = ResizeMode::fill; }, earlier, false},
        {"the framing", [](Slideshow& s) { s.framing = Framing::faces; }, earlier, false},
        {"the shape", [](Slideshow& s) { s.canvas = CanvasShape::square_1_1; }, earlier, false},
        {"a photo written anew",
         [&](Slideshow&) {
             files.save(test_support::photo_like_qimage(800, 1400), "rewritten.jpg");
         },
         before_rewrite, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Slideshow changed = c.from.slideshow();
        c.change(changed);
        const SlideshowPlan replanned = plan_for_player(changed, nullptr, nullptr, &c.from);
        const std::string& path = changed.slides[2].path;
        EXPECT_EQ(fitted_of(replanned, path) == fitted_of(c.from, path), c.taken);
        expect_same_frames(replanned, plan_for_player(changed));
    }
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

// Three photos of 2 s over 20 s of a steady tone at half of full scale,
// written as `wav`.
Slideshow photos_over_a_tone(const test_support::ImageFiles& files, const std::string& wav,
                             FadeMode fade) {
    test_support::write_constant_wav(wav, 48000, 20, 0.5);
    Slideshow show = three_photos(files);
    show.canvas = CanvasShape::square_1_1;
    show.music.songs = {wav};
    show.music.fade = fade;
    return show;
}

TEST(PlayerMusic, IsTheVideosMusicCutAndFaded) {
    const test_support::ImageFiles files;
    const SlideshowPlan planned =
        plan_for_player(photos_over_a_tone(files, files.path("tone.wav"), FadeMode::both));

    const std::vector<std::int16_t> samples = player_sound(planned);
    // Cut to the video: 3 × 2 s of stereo.
    ASSERT_EQ(samples.size(), planned.frame_count() * 48000 / 24 * 2);
    const double full = 0.5 * 32767;
    // Faded in from silence and out to it; full in the middle.
    EXPECT_NEAR(samples[0], 0, 200);
    EXPECT_NEAR(samples[samples.size() / 2], full, 200);
    EXPECT_NEAR(samples[samples.size() / 2 + 1], full, 200);  // the other channel
    EXPECT_LT(std::abs(samples[samples.size() - 2]), 200);
}

// A change that leaves the sound as it was lets the player keep what it
// made of it; any change to what the sound is made of does not.
TEST(PlayerMusic, IsKeptAcrossAChangeOnlyWhereItSoundsTheSame) {
    const test_support::ImageFiles files;
    const std::string wav = files.path("tone.wav");
    const Slideshow show = photos_over_a_tone(files, wav, FadeMode::out);
    const SlideshowPlan earlier = plan_for_player(show);

    const struct {
        const char* name;
        std::function<void(Slideshow&)> change;
        bool same;
    } cases[] = {
        {"a caption", [](Slideshow& s) { s.slides[0].caption = "海辺の朝"; }, true},
        {"the order and the cover",
         [](Slideshow& s) {
             std::swap(s.slides[0], s.slides[1]);
             s.cover = 2;
         },
         true},
        {"the seconds", [](Slideshow& s) { s.seconds_per_slide = 3; }, false},
        {"the fades", [](Slideshow& s) { s.music.fade = FadeMode::both; }, false},
        {"the clips' sound asked", [](Slideshow& s) { s.music.clip_sound = true; }, false},
        {"the music written anew",
         [&](Slideshow&) { test_support::write_constant_wav(wav, 48000, 19, 0.25); }, false},
    };
    const std::vector<std::int16_t> earlier_sound = player_sound(earlier);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Slideshow changed = show;
        c.change(changed);
        const SlideshowPlan replanned = plan_for_player(changed, nullptr, nullptr, &earlier);
        EXPECT_EQ(same_sound(earlier, replanned), c.same);
        if (c.same) {
            EXPECT_EQ(player_sound(replanned), earlier_sound);
        }
    }
}

TEST(PlayerMusic, IsEmptyWithoutUsableMusic) {
    const test_support::ImageFiles files;
    const SlideshowPlan planned = small_plan(files);
    EXPECT_TRUE(player_sound(planned).empty());

    Slideshow show = planned.slideshow();
    show.music.songs = {files.write("broken.mp3", QByteArray("not a sound at all", 18))};
    EXPECT_TRUE(player_sound(plan_for_player(show)).empty());
}

}  // namespace
}  // namespace vistaloom
