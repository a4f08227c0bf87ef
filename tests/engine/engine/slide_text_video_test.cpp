// SPDX-License-Identifier: GPL-2.0-or-later
// Words in the video: a slide's caption and date stand still over its
// zooming picture, at the size of whatever canvas shows them, and a video
// without words keeps every frame it had.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include <vistaloom/frame_source.h>
#include <vistaloom/slideshow_plan.h>
#include "plan_frames.h"
#include "plan_on_canvas.h"
#include "planned_video.h"
#include "slide_text_images.h"
#include "transitions.h"
#include "support/clip_files.h"
#include "support/exif_files.h"
#include "support/scratch_directory.h"
#include "support/test_images.h"

namespace vistaloom {
namespace {

using namespace test_support;
using test_support::ImageFiles;
using test_support::ScratchDirectory;

constexpr CanvasSize kCanvas{216, 384};

// Three photos: a JPEG taken on 1 April 2023, a PNG and a JPEG without a date.
struct Photos {
    ImageFiles files;
    std::vector<std::string> paths = {
        files.write("dated.jpg", jpeg_with_exif(jpeg_of(photo_like_qimage(400, 300)),
                                                exif_date_block("2023:04:01 10:20:30"))),
        files.save(photo_like_qimage(300, 400), "undated.png"),
        files.save(photo_like_qimage(250, 250), "plain.jpg"),
    };
};

Slideshow slideshow_of(const std::vector<std::string>& paths) {
    Slideshow show;
    for (const std::string& path : paths) show.slides.push_back({path, std::nullopt, {}});
    show.seconds_per_slide = 1.5;
    show.seed = 11;
    return show;
}

SlideshowPlan small_plan(const Slideshow& show) {
    return plan_on_canvas(show, kCanvas, nullptr, nullptr);
}

bool same_frames(const FramePtr& a, const FramePtr& b) {
    if (a->width() != b->width() || a->height() != b->height()) return false;
    for (int y = 0; y < a->height(); ++y) {
        if (std::memcmp(a->view().row(y), b->view().row(y), static_cast<std::size_t>(3 * a->width())))
            return false;
    }
    return true;
}

// Whether every fully opaque pixel of the text (glyphs and outline) stands
// on the frame where the text was drawn for.
bool text_stands_on(const Frame& frame, const std::vector<TextImage>& texts) {
    for (const TextImage& text : texts) {
        const std::vector<std::uint8_t> rgba = text.rgba();
        for (int y = 0; y < text.box.height; ++y) {
            for (int x = 0; x < text.box.width; ++x) {
                const std::uint8_t* in = &rgba[4 * (y * text.box.width + x)];
                if (in[3] != 255) continue;
                if (std::memcmp(frame.view().row(text.box.y + y) + 3 * (text.box.x + x), in, 3))
                    return false;
            }
        }
    }
    return true;
}

// The frames showing image `image` alone (its shot, not its transitions).
std::vector<std::size_t> shot_frames(const SlideshowPlan& planned, int image) {
    const Timeline& timeline = planned.video().timeline;
    std::vector<std::size_t> frames;
    for (std::size_t entry = 0; entry < timeline.entries.size(); ++entry) {
        const auto* shot = std::get_if<ShotRecipe>(&timeline.recipes[timeline.entries[entry]]);
        if (shot && shot->image == image) frames.push_back(entry);
    }
    return frames;
}

TEST(SlideTextInTheVideo, TheTextStandsStillWhileThePictureZoomsUnderIt) {
    const Photos photos;
    Slideshow show = slideshow_of(photos.paths);
    show.slides[0].caption = "京都にて\n桜の季節";
    show.slides[1].caption = "Good morning, 東京 🌸";
    show.slides[2].caption = "夏休み";
    show.date_stamp = true;
    const SlideshowPlan planned = small_plan(show);

    // At the canvas's size and at the smaller size of a player pane, where
    // the text is drawn again for that size, set as for the canvas.
    for (const CanvasSize size : {kCanvas, CanvasSize{108, 192}}) {
        SCOPED_TRACE(size.width);
        FrameSource source(planned, size);
        int zoomed = 0;
        for (int image = 0; image < 3; ++image) {
            const std::vector<TextImage> texts =
                slide_text_images(planned.video().slides[image].text, kCanvas.width, kCanvas.height,
                                  size.width, size.height);
            ASSERT_FALSE(texts.empty());
            const std::vector<std::size_t> frames = shot_frames(planned, image);
            ASSERT_GE(frames.size(), 2u);
            for (const std::size_t index : frames) {
                ASSERT_TRUE(text_stands_on(*source.frame_at(index), texts))
                    << "image " << image << ", frame " << index;
            }
            if (!same_frames(source.frame_at(frames.front()), source.frame_at(frames.back()))) ++zoomed;
        }
        EXPECT_GT(zoomed, 0) << "no picture zoomed under its text";
    }
    EXPECT_EQ(planned.choices().images[0].date_stamp, "2023年4月1日");
}

// Each transition mixes its two pictures with their text, so a caption
// slides, wipes, zooms and fades with its picture; none stands over the mix.
TEST(SlideTextInTheVideo, TheTextLeavesAndArrivesWithItsPictureInEveryTransition) {
    ImageFiles files;
    std::vector<std::string> paths;
    for (int i = 0; i < static_cast<int>(ALL_TRANSITIONS.size()) + 1; ++i) {
        paths.push_back(
            files.save(photo_like_qimage(200 + 10 * i, 150 + 20 * i), QString("photo-%1.png").arg(i)));
    }
    Slideshow show = slideshow_of(paths);
    show.seconds_per_slide = 2;
    for (std::size_t i = 0; i < show.slides.size(); ++i) {
        show.slides[i].caption = "写真 " + std::to_string(i + 1) + " 🌸";
    }
    const SlideshowPlan planned = small_plan(show);
    const PlannedVideo& video = planned.video();
    const RecipeMaker maker = frame_maker(video);
    const auto shot_of = [&](std::size_t recipe) {
        const auto& shot = std::get<ShotRecipe>(video.timeline.recipes[recipe]);
        const FramePtr frame = maker(video.timeline.recipes[recipe], {});
        // The pictures mixed carry their text.
        EXPECT_TRUE(text_stands_on(*frame, slide_text_images(video.slides[shot.image].text, kCanvas.width,
                                                             kCanvas.height)))
            << "image " << shot.image;
        return frame;
    };

    FrameSource source(planned);
    std::set<TransitionKind> kinds;
    for (std::size_t entry = 0; entry < video.timeline.entries.size(); ++entry) {
        const FrameRecipe& recipe = video.timeline.recipes[video.timeline.entries[entry]];
        const auto* transition = std::get_if<TransitionRecipe>(&recipe);
        if (!transition) continue;
        kinds.insert(transition->kind);
        const FramePtr expected =
            transition_frame(*shot_of(transition->outgoing), *shot_of(transition->incoming), transition->kind,
                             transition->index, transition->n_frames);
        ASSERT_TRUE(same_frames(source.frame_at(entry), expected))
            << "frame " << entry << " of a " << name_of(transition->kind) << " transition";
    }
    EXPECT_EQ(kinds.size(), ALL_TRANSITIONS.size());
}

// Captions that set nothing and dates that photos do not have leave every
// frame of the video as it was without them.
TEST(SlideTextInTheVideo, WithoutWordsToDrawEveryFrameIsAsBefore) {
    const Photos photos;
    const std::vector<std::string> undated(photos.paths.begin() + 1, photos.paths.end());
    const Slideshow plain = slideshow_of(undated);
    FrameSource before(small_plan(plain));

    struct Case {
        const char* what;
        Slideshow show;
    };
    std::vector<Case> cases = {{"blank captions", plain}, {"date stamps, no dates", plain}};
    for (Slide& slide : cases[0].show.slides) slide.caption = " \n\t\u3000\r\n ";
    cases[1].show.date_stamp = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SlideshowPlan planned = small_plan(c.show);
        FrameSource after(planned);
        ASSERT_EQ(after.frame_count(), before.frame_count());
        for (std::size_t index = 0; index < after.frame_count(); ++index) {
            ASSERT_TRUE(same_frames(after.frame_at(index), before.frame_at(index))) << "frame " << index;
        }
        EXPECT_EQ(planned.choices().images[0].date_stamp, "");
    }
}

// One photo's words are its own: a dated photo's stamp shows on its shots
// only, and the photo beside it keeps its frames.
TEST(SlideTextInTheVideo, ADateShowsOnlyOnThePhotoThatHasOne) {
    const Photos photos;
    Slideshow show = slideshow_of(photos.paths);
    show.transition_interval = NO_TRANSITIONS;
    FrameSource without(small_plan(show));
    show.date_stamp = true;
    const SlideshowPlan dated = small_plan(show);
    FrameSource with(dated);

    std::set<std::size_t> dated_frames;
    for (const std::size_t index : shot_frames(dated, 0)) dated_frames.insert(index);
    ASSERT_FALSE(dated_frames.empty());
    for (std::size_t index = 0; index < with.frame_count(); ++index) {
        EXPECT_EQ(same_frames(with.frame_at(index), without.frame_at(index)),
                  dated_frames.count(index) == 0)
            << "frame " << index;
    }
}

// A clip's caption stands over its moving picture as a photo's over its zoom.
TEST(SlideTextInTheVideo, AClipCarriesItsCaptionOnEveryFrame) {
    const Photos photos;
    const ScratchDirectory dir;
    const std::string clip = (dir / "moving.mp4").string();
    make_clip(clip, "testsrc2=s=96x64:r=24:d=1", {"-c:v", picture_encoder(), "-pix_fmt", "yuv420p"});
    Slideshow show = slideshow_of({photos.paths[1], clip});
    show.slides[1].caption = "動く写真";
    show.transition_interval = NO_TRANSITIONS;
    const SlideshowPlan planned = small_plan(show);
    FrameSource source(planned);
    const std::vector<TextImage> texts =
        slide_text_images(planned.video().slides[1].text, kCanvas.width, kCanvas.height);
    ASSERT_FALSE(texts.empty());
    const std::vector<std::size_t> frames = shot_frames(planned, 1);
    ASSERT_GE(frames.size(), 12u);
    for (const std::size_t index : frames) {
        ASSERT_TRUE(text_stands_on(*source.frame_at(index), texts)) << "frame " << index;
    }
    EXPECT_FALSE(same_frames(source.frame_at(frames.front()), source.frame_at(frames.back())))
        << "the clip did not move under its caption";
}

}  // namespace
}  // namespace vistaloom
