// SPDX-License-Identifier: GPL-2.0-or-later
// A slide's motion and its join shaped by hand: a view path shows its
// photo's marks where its boxes put them, pans without judder and is held
// to a speed the eye follows; a chosen zoom or transition makes the frames
// the engine's own zoom and transitions make; lengths keep the video's; and
// one slide's choice leaves the others' random draws as they were.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <vistaloom/frame_rate.h>
#include <vistaloom/frame_source.h>
#include <vistaloom/slideshow_plan.h>
#include "plan_on_canvas.h"
#include "planned_video.h"
#include "support/pattern_frames.h"
#include "support/test_images.h"
#include "transitions.h"
#include "view_path.h"
#include "zoom.h"

namespace vistaloom {
namespace {

using test_support::ImageFiles;
using test_support::photo_like_qimage;
using test_support::same_pixels;

constexpr int MARK_HALF = 4;           // a mark is 8 × 8 photo pixels
constexpr int BACKGROUND = 40;

struct Point {
    double x = 0;
    double y = 0;
};

// A dark photo with white square marks centred on `marks` (whole photo
// pixels: the square's pixels are centre − 4 to centre + 3, so its centroid
// is the point itself).
std::string marked_photo(const ImageFiles& files, int width, int height, const std::vector<Point>& marks) {
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(QColor(BACKGROUND, BACKGROUND, BACKGROUND));
    QPainter painter(&image);
    for (const Point& mark : marks) {
        painter.fillRect(QRect(static_cast<int>(mark.x) - MARK_HALF, static_cast<int>(mark.y) - MARK_HALF,
                               2 * MARK_HALF, 2 * MARK_HALF),
                         Qt::white);
    }
    painter.end();
    return files.save(image, QStringLiteral("marks.png"));
}

// The centroid, in the frame's continuous coordinates (pixel i spans i to
// i + 1), of what stands above the background within `reach` of `near`.
Point centroid_near(const Frame& frame, Point near, double reach) {
    double sum = 0, sx = 0, sy = 0;
    const int x0 = std::max(0, static_cast<int>(near.x - reach));
    const int x1 = std::min(frame.width(), static_cast<int>(near.x + reach) + 1);
    const int y0 = std::max(0, static_cast<int>(near.y - reach));
    const int y1 = std::min(frame.height(), static_cast<int>(near.y + reach) + 1);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const double above = frame.data()[y * frame.stride() + 3 * x + 1] - (BACKGROUND + 8);
            if (above <= 0) continue;
            sum += above;
            sx += above * (x + 0.5);
            sy += above * (y + 0.5);
        }
    }
    if (sum == 0) return {-1, -1};
    return {sx / sum, sy / sum};
}

Slideshow one_slide(const std::string& path, double seconds, const ViewPath& view) {
    Slideshow show;
    Slide slide{path, seconds, ""};
    slide.view = view;
    show.slides = {slide};
    show.transition_interval = NO_TRANSITIONS;
    show.seed = 1;
    return show;
}

// A 1600 × 900 photo on a 270 × 480 canvas: its fill crop is 506.25 × 900
// photo pixels. The path runs from the left edge (asked at x = 0, held
// within the photo: the box from column 0) at 1× to the right at 2×; the
// middle frame's box is halfway in centre and in magnification. Each mark
// lands at (mark − box corner) × canvas / box size.
TEST(ViewPath, TheMarksStandWhereTheBoxesOfTheFirstMiddleAndLastFramePutThem) {
    const ImageFiles files;
    const Point a{200, 450}, b{1150, 400}, c{700, 300}, d{1500, 800};
    const std::string photo = marked_photo(files, 1600, 900, {a, b, c, d});
    struct Case {
        const char* label;
        ViewPath view;
        int frame;
        Point mark;
        Point expected;
    };
    const ViewPath across{{0, 0.5, 1}, PhotoView{0.75, 0.5, 2}};
    const std::vector<Case> cases = {
        // Box (0, 0, 506.25, 900).
        {"first frame, held at the left edge", across, 0, a, {200 * 270 / 506.25, 450 * 480 / 900.0}},
        // Centre (726.5625, 450), 1 / width halfway: 337.5 × 600.
        {"middle frame", across, 175, c, {(700 - 557.8125) * 270 / 337.5, (300 - 150) * 480 / 600.0}},
        // Box (1073.4375, 225, 253.125, 450).
        {"last frame", across, 350, b, {(1150 - 1073.4375) * 270 / 253.125, (400 - 225) * 480 / 450.0}},
        // Asked at the bottom-right corner: box (1346.875, 450, 253.125, 450).
        {"a still view held at the bottom-right corner", ViewPath{{1, 1, 2}, std::nullopt}, 175, d,
         {(1500 - 1346.875) * 270 / 253.125, (800 - 450) * 480 / 450.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // 14.625 s: 351 frames, so frame 175 is the middle one.
        const SlideshowPlan planned = plan_on_canvas(one_slide(photo, 14.625, c.view), {270, 480}, nullptr, nullptr);
        ASSERT_EQ(planned.frame_count(), 351u);
        EXPECT_FALSE(planned.choices().images[0].view_capped);
        FrameSource source(planned);
        const FramePtr frame = source.frame_at(static_cast<std::size_t>(c.frame));
        const Point found = centroid_near(*frame, c.expected, 12);
        EXPECT_NEAR(found.x, c.expected.x, 0.3);
        EXPECT_NEAR(found.y, c.expected.y, 0.3);
    }
}

// A pan at one magnification moves the picture the same sub-pixel distance
// every frame: a mark's centroid, frame to frame, on the video's canvas.
TEST(ViewPath, APanMovesTheSameDistanceEveryFrame) {
    const ImageFiles files;
    const std::string photo = marked_photo(files, 3000, 1000, {{1500, 500}});
    // The fill crop is 562.5 photo pixels wide, 375 at 1.5×; the pan covers
    // 300 of them over 71 frame steps: 0.8 canvas widths, 12.17 px a frame.
    const SlideshowPlan planned = plan(one_slide(photo, 3, ViewPath{{0.45, 0.5, 1.5}, PhotoView{0.55, 0.5, 1.5}}));
    ASSERT_FALSE(planned.choices().images[0].view_capped);
    FrameSource source(planned);
    std::vector<double> positions;
    Point near{1080 * 0.9, 960};
    for (std::size_t k = 0; k < source.frame_count(); ++k) {
        const Point found = centroid_near(*source.frame_at(k), near, 40);
        ASSERT_GT(found.x, 0) << "frame " << k;
        positions.push_back(found.x);
        near = found;
    }
    std::vector<double> steps;
    for (std::size_t k = 1; k < positions.size(); ++k) steps.push_back(positions[k - 1] - positions[k]);
    const auto [fewest, most] = std::minmax_element(steps.begin(), steps.end());
    EXPECT_NEAR(*fewest, 0.8 * 1080 / 71, 0.1);
    EXPECT_LT(*most - *fewest, 0.1);
}

// A pan faster than MAX_PAN_WIDTHS_PER_SECOND is slowed to it: the end
// view is brought nearer the start, within the photo, and the plan says so.
TEST(ViewPath, APanTooFastForTheEyeIsSlowedToTheCap) {
    const ImageFiles files;
    const std::string photo = files.save(photo_like_qimage(1600, 900), QStringLiteral("wide.png"));
    struct Case {
        double seconds;
        ViewPath asked;
        bool capped;
    };
    const std::vector<Case> cases = {
        // 1093.75 photo pixels across views 506.25 wide in 71 frame steps:
        // 2.16 widths in 2.96 s, over the cap.
        {3, {{0, 0.5, 1}, PhotoView{1, 0.5, 1}}, true},
        // The same way over 15 s is slow enough.
        {15, {{0, 0.5, 1}, PhotoView{1, 0.5, 1}}, false},
        // Zooming in place does not pan.
        {1, {{0.5, 0.5, 1}, PhotoView{0.5, 0.5, 4}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        const SlideshowPlan planned = plan_on_canvas(one_slide(photo, c.seconds, c.asked), {270, 480}, nullptr, nullptr);
        const RenderPlan::Image& image = planned.choices().images[0];
        ASSERT_TRUE(image.view);
        EXPECT_EQ(image.view_capped, c.capped);
        const ViewFrame frame{1600, 900, 270, 480};
        const Box from = view_box(image.view->from, frame);
        const Box to = view_box(image.view->end(), frame);
        const double widths = std::hypot(to.centre_x() - from.centre_x(), to.centre_y() - from.centre_y()) /
                              std::min(from.width, to.width);
        const double seconds = static_cast<double>(planned.frame_count() - 1) / VIDEO_FPS;
        if (c.capped) {
            EXPECT_NEAR(widths / seconds, MAX_PAN_WIDTHS_PER_SECOND, 1e-9);
        } else {
            EXPECT_EQ(image.view->end(), clamped_view(c.asked.end(), frame));
        }
    }
}

// The frames of a slide that chose its zoom kind are the engine's own zoom
// of its fitted picture, frame by frame; those of a chosen transition are
// the engine's own transition of that kind and length between the last
// frame before it and the first after.
TEST(ChosenMotion, ZoomsAndTransitionsMakeTheEnginesOwnFrames) {
    const ImageFiles files;
    Slideshow show;
    show.transition_interval = NO_TRANSITIONS;
    show.seed = 3;
    for (const ZoomType zoom : {ZoomType::in, ZoomType::out, ZoomType::none}) {
        Slide slide{files.save(photo_like_qimage(300 + 50 * static_cast<int>(zoom), 200), QString("p%1.png").arg(int(zoom))), 2.0, ""};
        slide.zoom = zoom;
        show.slides.push_back(slide);
    }
    // Out of the second slide (zooming out, so its last frame is its
    // picture), a 0.5 s wipe though the interval makes none.
    show.slides[1].transition = {SlideTransition::Choice::chosen, TransitionKind::wipe_right, 0.5};
    const SlideshowPlan planned = plan_on_canvas(show, {108, 192}, nullptr, nullptr);
    const PlannedVideo& video = planned.video();
    ASSERT_EQ(planned.frame_count(), 144u);
    FrameSource source(planned);
    const std::vector<std::size_t> run_starts = {0, 48, 96};
    for (std::size_t i = 0; i < 3; ++i) {
        const ZoomType zoom = *show.slides[i].zoom;
        EXPECT_EQ(planned.choices().images[i].zoom, zoom);
        const FramePtr& fitted = video.slides[i].fitted.frame;
        for (int k = 0; k < 48; ++k) {
            const std::size_t entry = run_starts[i] + static_cast<std::size_t>(k);
            // The transition covers 6 frames each side of the second cut.
            if (entry >= 90 && entry < 102) continue;
            const FramePtr expected = zoom_frame(fitted, run_frame_scale(zoom, k, 48));
            ASSERT_TRUE(same_pixels(source.frame_at(entry)->view(), expected->view())) << i << " frame " << k;
        }
    }
    ASSERT_EQ(planned.choices().transitions.size(), 1u);
    EXPECT_EQ(planned.choices().transitions[0].boundary, 2);
    EXPECT_EQ(planned.choices().transitions[0].frames, 12);
    const FrameSequence expected =
        transition_frames(*video.slides[1].fitted.frame, *video.slides[2].fitted.frame, TransitionKind::wipe_right, 12);
    for (std::size_t index = 0; index < 12; ++index) {
        EXPECT_TRUE(same_pixels(source.frame_at(90 + index)->view(), expected[index]->view())) << index;
    }
}

// Whatever the lengths chosen, the video lasts the slides' seconds: each
// transition fills its frames centred on its cut (the odd frame after it),
// one longer than a slide beside it is shortened to that slide's run, and
// a choice wins over the interval both ways.
TEST(ChosenMotion, TransitionLengthsKeepTheVideosLength) {
    const ImageFiles files;
    const std::string photo = files.save(photo_like_qimage(120, 200), QStringLiteral("p.png"));
    Slideshow show;
    show.seed = 9;
    show.transition_interval = 3;
    for (const double seconds : {2.0, 2.0, 1.0, 3.0, 2.0, 2.0, 2.0}) show.slides.push_back({photo, seconds, ""});
    using Choice = SlideTransition::Choice;
    const SlideTransition longer{Choice::automatic, TransitionKind::crossfade, 2};
    show.slides[0].transition = {Choice::chosen, TransitionKind::curtain, 1.5};  // boundary 1: 36 frames
    show.slides[1].transition = longer;                                         // boundary 2: a cut by the interval
    show.slides[2].transition = {Choice::cut};                                  // boundary 3: the interval's, cut
    show.slides[3].transition = {Choice::chosen, TransitionKind::flash, 1.3};   // boundary 4: 31 frames
    show.slides[5].transition = longer;                                         // boundary 6: the interval's, 48 frames
    const SlideshowPlan planned = plan_on_canvas(show, {54, 96}, nullptr, nullptr);
    const RenderPlan& choices = planned.choices();
    const std::vector<int> runs = {48, 48, 24, 72, 48, 48, 48};
    int total = 0;
    for (const int run : runs) total += run;
    ASSERT_EQ(planned.frame_count(), static_cast<std::size_t>(total));
    struct Expected {
        int boundary;
        std::optional<TransitionKind> kind;  // none: the pool's
        int frames;
    };
    const std::vector<Expected> expected = {{1, TransitionKind::curtain, 36}, {4, TransitionKind::flash, 31},
                                            {6, std::nullopt, 48}};
    ASSERT_EQ(choices.transitions.size(), expected.size());
    const Timeline& timeline = planned.video().timeline;
    for (std::size_t t = 0; t < expected.size(); ++t) {
        const RenderPlan::Transition& made = choices.transitions[t];
        SCOPED_TRACE(made.boundary);
        EXPECT_EQ(made.boundary, expected[t].boundary);
        EXPECT_EQ(made.kind, expected[t].kind.value_or(choices.transition_pool[static_cast<std::size_t>(made.boundary)]));
        EXPECT_EQ(made.frames, expected[t].frames);
        int cut = 0;
        for (int i = 0; i < made.boundary; ++i) cut += runs[static_cast<std::size_t>(i)];
        const int first = cut - made.frames / 2;
        for (int index = 0; index < made.frames; ++index) {
            const auto* frame = std::get_if<TransitionRecipe>(
                &timeline.recipes[timeline.entries[static_cast<std::size_t>(first + index)]]);
            ASSERT_NE(frame, nullptr) << index;
            EXPECT_EQ(frame->index, index);
        }
        EXPECT_EQ(choices.images[static_cast<std::size_t>(made.boundary)].start, static_cast<double>(first) / VIDEO_FPS);
    }
    // 2 s between slides of 1 s and 3 s is as long as the 1 s slide.
    show.slides[1].transition = {Choice::chosen, TransitionKind::diagonal, 2};
    const SlideshowPlan shortened = plan_on_canvas(show, {54, 96}, nullptr, nullptr);
    EXPECT_EQ(shortened.frame_count(), static_cast<std::size_t>(total));
    EXPECT_EQ(shortened.choices().transitions[1].boundary, 2);
    EXPECT_EQ(shortened.choices().transitions[1].frames, 24);
}

// A slide's own zoom, view or transition still takes its draws, so every
// other slide keeps the zoom it drew and the transitions keep their order.
TEST(ChosenMotion, OneSlidesChoiceLeavesTheOthersDrawsAsTheyWere) {
    const ImageFiles files;
    Slideshow show;
    show.seed = 21;
    for (int i = 0; i < 8; ++i) show.slides.push_back({files.save(photo_like_qimage(90 + i, 160), QString("p%1.png").arg(i)), 1.0, ""});
    const RenderPlan drawn = plan_on_canvas(show, {54, 96}, nullptr, nullptr).choices();
    Slideshow chosen = show;
    const ZoomType other = drawn.images[2].zoom == ZoomType::in ? ZoomType::out : ZoomType::in;
    chosen.slides[2].zoom = other;
    chosen.slides[4].view = ViewPath{{0.5, 0.5, 2}, std::nullopt};
    chosen.slides[5].transition = {SlideTransition::Choice::chosen, TransitionKind::curtain};
    const RenderPlan made = plan_on_canvas(chosen, {54, 96}, nullptr, nullptr).choices();
    EXPECT_EQ(made.transition_pool, drawn.transition_pool);
    for (std::size_t i = 0; i < drawn.images.size(); ++i) {
        SCOPED_TRACE(i);
        if (i == 2) {
            EXPECT_EQ(made.images[i].zoom, other);
        } else if (i == 4) {
            EXPECT_EQ(made.images[i].zoom, ZoomType::none);
            EXPECT_TRUE(made.images[i].view);
        } else {
            EXPECT_EQ(made.images[i].zoom, drawn.images[i].zoom);
        }
    }
    ASSERT_EQ(made.transitions.size(), drawn.transitions.size());
    for (std::size_t t = 0; t < drawn.transitions.size(); ++t) {
        SCOPED_TRACE(drawn.transitions[t].boundary);
        EXPECT_EQ(made.transitions[t].boundary, drawn.transitions[t].boundary);
        const bool out_of_slide_5 = drawn.transitions[t].boundary == 6;
        EXPECT_EQ(made.transitions[t].kind, out_of_slide_5 ? TransitionKind::curtain : drawn.transitions[t].kind);
    }
}

}  // namespace
}  // namespace vistaloom
