// SPDX-License-Identifier: GPL-2.0-or-later
// Moving photos as slides: their video up to the still's moment, then the
// still for the rest of the slide; one slide for a Live Photo's pair; and
// with moving photos off, every frame as before.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <vistaloom/frame_source.h>
#include <vistaloom/slideshow_plan.h>
#include "plan_on_canvas.h"
#include "planned_video.h"
#include "support/moving_photo_files.h"
#include "support/plan_frames.h"
#include "support/scratch_directory.h"

namespace vistaloom {
namespace {

using test_support::make_motion_photo;
using test_support::make_still;
using test_support::motion_video;
using test_support::MotionForm;
using test_support::all_frames;
using test_support::ScratchDirectory;
using test_support::write_bytes;

constexpr CanvasSize SMALL{64, 64};

Slideshow one_slide_show(std::vector<std::string> paths, bool moving, double seconds = 3) {
    Slideshow show;
    for (std::string& path : paths) show.slides.push_back({std::move(path), {}, {}});
    show.seconds_per_slide = seconds;
    show.transition_interval = NO_TRANSITIONS;
    show.resize = ResizeMode::fill;
    show.seed = 5;
    show.moving_photos = moving;
    return show;
}

bool shows_video(const FramePtr& frame) {
    const std::uint8_t* centre = frame->view().row(32) + 3 * 32;
    return centre[2] > 150 && centre[0] < 80;
}

// A Live Photo as a phone names it: a red still and, beside it, a MOV of
// `seconds` of blue.
struct LivePair {
    std::string still;
    std::string mov;
};
LivePair make_live_pair(const ScratchDirectory& dir, double seconds = 2) {
    LivePair pair{(dir / "IMG_0417.JPG").string(), (dir / "IMG_0417.MOV").string()};
    make_still(pair.still, "red");
    write_bytes(pair.mov, motion_video((dir / "made").string(), "blue", seconds, "mov"));
    return pair;
}

// Frames 0 to the still's moment are the video's, the rest the still's,
// whatever form the photo states its video in; a slide shorter than the
// moment plays only that much.
TEST(MovingSlides, AMotionPhotoPlaysUpToItsMomentThenHoldsTheStill) {
    ScratchDirectory dir;
    const std::string video = motion_video((dir / "video").string(), "blue", 3);
    struct Case {
        MotionForm form;
        std::optional<long long> stamp_us;
        double slide_seconds;
        int motion_frames;
    };
    for (const Case& c : std::vector<Case>{{MotionForm::camera, 1500000, 3, 36},
                                          {MotionForm::micro_video, 1000000, 3, 24},
                                          {MotionForm::samsung, {}, 3, 36},  // no moment: the middle
                                          {MotionForm::camera, 2500000, 1, 24}}) {
        SCOPED_TRACE(c.motion_frames);
        const std::string path = (dir / (std::to_string(c.motion_frames) + ".jpg")).string();
        make_still(path, "red");
        make_motion_photo(path, c.form, video, c.stamp_us);
        const SlideshowPlan plan = plan_on_canvas(one_slide_show({path}, true, c.slide_seconds), SMALL, nullptr, nullptr);
        ASSERT_EQ(plan.choices().images.size(), 1u);
        ASSERT_TRUE(plan.choices().images[0].motion_seconds);
        EXPECT_DOUBLE_EQ(*plan.choices().images[0].motion_seconds, c.motion_frames / 24.0);
        EXPECT_FALSE(plan.choices().images[0].clip_seconds);
        const std::vector<FramePtr> frames = all_frames(plan);
        ASSERT_EQ(frames.size(), static_cast<std::size_t>(c.slide_seconds * 24));
        for (std::size_t k = 0; k < frames.size(); ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(shows_video(frames[k]), k < static_cast<std::size_t>(c.motion_frames));
        }
    }
}

// A plan made from the one on screen (a caption typed) takes its still
// from there and plays its video all the same.
TEST(MovingSlides, APlanFromAnEarlierOneStillPlaysTheMotion) {
    ScratchDirectory dir;
    const std::string path = (dir / "moving.jpg").string();
    make_still(path, "red");
    make_motion_photo(path, MotionForm::camera, motion_video((dir / "video").string(), "blue", 2), 1000000);
    Slideshow show = one_slide_show({path}, true);
    const SlideshowPlan earlier = plan_on_canvas(show, SMALL, nullptr, nullptr);
    show.slides[0].caption = "Hi";
    const SlideshowPlan later =
        plan_on_canvas(show, SMALL, ReducedPlan{SMALL, 2, &earlier.video()}, nullptr, nullptr);
    EXPECT_EQ(later.video().slides[0].fitted.frame, earlier.video().slides[0].fitted.frame);
    ASSERT_TRUE(later.choices().images[0].motion_seconds);
    EXPECT_DOUBLE_EQ(*later.choices().images[0].motion_seconds, 1.0);
    const std::vector<FramePtr> frames = all_frames(later);
    EXPECT_TRUE(shows_video(frames[0]));
    EXPECT_FALSE(shows_video(frames[30]));
}

// A plan from the one on screen takes a Live Photo's video as the earlier
// plan found it while its MOV is unchanged, without opening it: a MOV made
// unreadable under the same stamp still plays there, though a plan of its
// own finds no video in it. A MOV written anew is read again.
TEST(MovingSlides, APlanFromAnEarlierOneTakesTheVideoWhileItsFileIsUnchanged) {
    ScratchDirectory dir;
    const auto [still, mov] = make_live_pair(dir);
    Slideshow show = one_slide_show({still}, true);
    const SlideshowPlan earlier = plan_on_canvas(show, SMALL, nullptr, nullptr);
    ASSERT_TRUE(earlier.choices().images[0].motion_seconds);
    const auto planned_motion = [&](const SlideshowPlan* from) {
        show.slides[0].caption += "!";
        return (from ? plan_on_canvas(show, SMALL, ReducedPlan{SMALL, 2, &from->video()}, nullptr, nullptr)
                     : plan_on_canvas(show, SMALL, nullptr, nullptr))
            .choices()
            .images[0]
            .motion_seconds;
    };

    const auto written = std::filesystem::last_write_time(mov);
    write_bytes(mov, std::string(std::filesystem::file_size(mov), 'x'));
    std::filesystem::last_write_time(mov, written);
    EXPECT_EQ(planned_motion(&earlier), std::optional(1.0));
    EXPECT_EQ(planned_motion(nullptr), std::nullopt);

    write_bytes(mov, motion_video((dir / "three").string(), "blue", 3, "mov"));
    EXPECT_EQ(planned_motion(&earlier), std::optional(1.5));
    std::filesystem::remove(mov);
    EXPECT_EQ(planned_motion(&earlier), std::nullopt);
}

// Off, a moving photo is its still in every frame; on, a photo whose video
// does not play is too.
TEST(MovingSlides, OffOrWithAVideoThatDoesNotPlayTheFramesAreTheStills) {
    ScratchDirectory dir;
    const std::string plain = (dir / "plain.jpg").string();
    make_still(plain, "red", 200, 120);
    const std::string moving = (dir / "moving.jpg").string();
    std::filesystem::copy_file(plain, moving);
    make_motion_photo(moving, MotionForm::camera, motion_video((dir / "video").string(), "blue", 2), 1000000);
    const std::string claiming = (dir / "claiming.jpg").string();
    std::filesystem::copy_file(plain, claiming);
    make_motion_photo(claiming, MotionForm::micro_video, std::string(5000, 'x'), 1000000);

    const std::vector<FramePtr> still = all_frames(plan_on_canvas(one_slide_show({plain, plain}, false), SMALL, nullptr, nullptr));
    for (const auto& [path, on] : std::vector<std::pair<std::string, bool>>{{moving, false}, {claiming, true}}) {
        SCOPED_TRACE(path);
        const SlideshowPlan plan = plan_on_canvas(one_slide_show({path, path}, on), SMALL, nullptr, nullptr);
        EXPECT_FALSE(plan.choices().images[0].motion_seconds);
        const std::vector<FramePtr> frames = all_frames(plan);
        ASSERT_EQ(frames.size(), still.size());
        for (std::size_t k = 0; k < frames.size(); ++k) {
            ASSERT_EQ(std::vector<std::uint8_t>(frames[k]->bytes().begin(), frames[k]->bytes().end()),
                      std::vector<std::uint8_t>(still[k]->bytes().begin(), still[k]->bytes().end()))
                << "frame " << k;
        }
    }
}

// The still alone finds its MOV; the still and its MOV are one slide;
// a slide kept still plays nothing, and its MOV is still not listed.
TEST(MovingSlides, ALivePairIsOneSlideAddedEitherWay) {
    ScratchDirectory dir;
    const auto [heic_like, mov] = make_live_pair(dir);
    struct Case {
        std::vector<std::string> paths;
        bool on;
        bool keep_still;
        std::size_t slides;
        bool moves;
    };
    for (const Case& c : std::vector<Case>{{{heic_like}, true, false, 1, true},
                                          {{mov, heic_like}, true, false, 1, true},
                                          {{heic_like, mov}, true, true, 1, false},
                                          {{heic_like, mov}, false, false, 2, false}}) {
        SCOPED_TRACE(c.paths.size() * 10 + c.on);
        Slideshow show = one_slide_show(c.paths, c.on);
        for (Slide& slide : show.slides) slide.keep_still = c.keep_still;
        const SlideshowPlan plan = plan_on_canvas(show, SMALL, nullptr, nullptr);
        ASSERT_EQ(plan.choices().images.size(), c.slides);
        const auto photo = std::find_if(plan.choices().images.begin(), plan.choices().images.end(),
                                        [&](const RenderPlan::Image& image) { return image.path == heic_like; });
        ASSERT_NE(photo, plan.choices().images.end());
        EXPECT_EQ(photo->motion_seconds.has_value(), c.moves);
        // The still's slide is named by its row in the list, whatever the MOV's.
        EXPECT_EQ(photo->slide, static_cast<std::size_t>(show.slides[0].path == heic_like ? 0 : 1));
        if (c.moves) {
            EXPECT_DOUBLE_EQ(*photo->motion_seconds, 1.0);  // the MOV's middle
            EXPECT_TRUE(shows_video(all_frames(plan)[0]));
        }
    }
}

// Each planned image names its row in the list, the cover's included,
// however the video orders them and whichever MOV it leaves out.
TEST(MovingSlides, EachPlannedImageNamesItsRowInTheList) {
    ScratchDirectory dir;
    const std::string first = (dir / "first.jpg").string(), live = (dir / "IMG_0001.JPG").string(),
                      last = (dir / "last.jpg").string();
    make_still(first, "red");
    make_still(live, "green");
    make_still(last, "blue");
    const std::string mov = (dir / "IMG_0001.MOV").string();
    write_bytes(mov, motion_video((dir / "made").string(), "blue", 2, "mov"));
    Slideshow show = one_slide_show({first, mov, live, last}, true);
    show.cover = 3;
    const SlideshowPlan plan = plan_on_canvas(show, SMALL, nullptr, nullptr);
    std::vector<std::size_t> rows;
    for (const RenderPlan::Image& image : plan.choices().images) rows.push_back(image.slide);
    EXPECT_EQ(rows, (std::vector<std::size_t>{3, 0, 2}));
}

}  // namespace
}  // namespace vistaloom
