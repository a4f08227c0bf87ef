// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include <vistaloom/engine_error.h>
#include <vistaloom/video_engine.h>
#include "bilinear_zoom.h"
#include "blend.h"
#include "pixel_copy.h"
#include "support/edge_track.h"
#include "support/pattern_frames.h"
#include "zoom.h"

namespace vistaloom {
namespace {

using test_support::random_frame;
using test_support::same_pixels;

RgbImage crop(const RgbImage& image, int left, int top, int width, int height) {
    return copy_pixels(image.view().crop(left, top, width, height));
}

TEST(BilinearResample, FollowsPixelCentresWithinRounding) {
    // Reference in floating point: sample at ((x + 0.5) × w / nw − 0.5),
    // clamped to the source, linear in each direction.
    const FramePtr source = random_frame(7, 5, 3);
    const int nw = 17, nh = 9;
    const RgbImage resampled = bilinear_resample(source->view(), nw, nh);
    auto axis = [](int out, int source_len, int scaled_len, int& i0, int& i1, double& f) {
        double p = (out + 0.5) * source_len / scaled_len - 0.5;
        p = std::clamp(p, 0.0, source_len - 1.0);
        i0 = static_cast<int>(p);
        i1 = std::min(i0 + 1, source_len - 1);
        f = p - i0;
    };
    for (int y = 0; y < nh; ++y) {
        int y0, y1;
        double fy;
        axis(y, 5, nh, y0, y1, fy);
        for (int x = 0; x < nw; ++x) {
            int x0, x1;
            double fx;
            axis(x, 7, nw, x0, x1, fx);
            for (int c = 0; c < 3; ++c) {
                auto at = [&](int sx, int sy) { return double(source->view().row(sy)[3 * sx + c]); };
                const double expected = (at(x0, y0) * (1 - fx) + at(x1, y0) * fx) * (1 - fy) +
                                        (at(x0, y1) * (1 - fx) + at(x1, y1) * fx) * fy;
                EXPECT_NEAR(resampled.row(y)[3 * x + c], expected, 1.0) << x << "," << y;
            }
        }
    }
}

TEST(BilinearResample, KeepsUniformImagesAndSameSizeImagesUnchanged) {
    const FramePtr uniform = test_support::uniform_frame(9, 4, 77);
    EXPECT_TRUE(same_pixels(bilinear_resample(uniform->view(), 31, 13).view(),
                            RgbImage::filled(31, 13, 77).view()));
    const FramePtr source = random_frame(11, 6, 4);
    EXPECT_TRUE(same_pixels(bilinear_resample(source->view(), 11, 6).view(), source->view()));
}

// The zoom computes only the central window; it must equal the whole
// resample cut at the floor-halved offsets.
TEST(ZoomImage, EqualsTheWholeResampleCroppedAtItsCentre) {
    struct Case {
        int width, height;
        double scale;
    };
    const Case cases[] = {{10, 16, 1.1}, {9, 7, 1.5}, {13, 21, 2.0}, {6, 10, 20.0},
                          {40, 70, 1.0454545454545454}, {5, 5, 7.666666666666667}};
    for (const Case& c : cases) {
        const FramePtr source = random_frame(c.width, c.height, 5);
        const int nw = static_cast<int>(c.width * c.scale);
        const int nh = static_cast<int>(c.height * c.scale);
        const RgbImage whole = bilinear_resample(source->view(), nw, nh);
        const RgbImage expected = crop(whole, (nw - c.width) / 2, (nh - c.height) / 2, c.width, c.height);
        EXPECT_TRUE(same_pixels(zoom_image(source->view(), c.scale).view(), expected.view()))
            << c.width << "x" << c.height << " at " << c.scale;
    }
}

TEST(ZoomImage, RejectsScalesThatLeaveNoPixels) {
    const FramePtr source = random_frame(4, 4, 6);
    for (double scale : {0.0, -1.0, 0.1, std::numeric_limits<double>::quiet_NaN(), 1e300}) {
        EXPECT_THROW(zoom_image(source->view(), scale), EngineError) << scale;
    }
}

TEST(ApplyZoom, ReturnsTheFrameItselfWithinTheTolerance) {
    const FramePtr frame = random_frame(40, 60, 7);
    for (double scale : {1.0, 1.001, 0.9991, 1.0009}) {
        EXPECT_EQ(zoom_frame(frame, scale), frame) << scale;
    }
    const FramePtr zoomed = zoom_frame(frame, 1.0011);
    EXPECT_NE(zoomed, frame);
    EXPECT_EQ(zoomed->width(), 40);
    EXPECT_EQ(zoomed->height(), 60);
}

TEST(RunFrameCount, MultipliesFirstAndTruncatesAfter) {
    const std::pair<double, int> cases[] = {{3, 72},  {2.5, 60}, {0.99, 23}, {0.04, 0}, {0.05, 1},
                                            {0, 0},   {-2, 0},   {5, 120},   {15, 360}};
    for (const auto& [seconds, frames] : cases) EXPECT_EQ(run_frame_count(seconds, 24), frames) << seconds;
}

TEST(RunFrameScale, FollowsTheZoomTypeLinearly) {
    EXPECT_EQ(run_frame_scale(ZoomType::in, 0, 72), 1.0);
    EXPECT_EQ(run_frame_scale(ZoomType::in, 71, 72), 1.1);
    EXPECT_EQ(run_frame_scale(ZoomType::out, 0, 72), 1.1);
    EXPECT_EQ(run_frame_scale(ZoomType::out, 71, 72), 1.0);
    EXPECT_EQ(run_frame_scale(ZoomType::in, 0, 1), 1.0);
    EXPECT_EQ(run_frame_scale(ZoomType::out, 0, 1), 1.1);
    for (const char* other : {"none", "In", "OUT", "", "zoom"}) {
        EXPECT_EQ(run_frame_scale(parse_zoom_type(other), 5, 72), 1.0) << other;
    }
}

// Which frames of a run are the input frame itself: the rest are new.
TEST(MakeFrames, SharesTheInputExactlyWhereTheScaleIsWithinTheTolerance) {
    struct Case {
        double seconds;
        std::string zoom;
        int frames;
        std::set<int> input_itself;
    };
    const Case cases[] = {
        {3, "in", 72, {0}},
        {3, "out", 72, {71}},
        {5, "in", 120, {0, 1}},
        {5, "out", 120, {118, 119}},
        {15, "in", 360, {0, 1, 2, 3}},
        {15, "out", 360, {356, 357, 358, 359}},
        {0.05, "in", 1, {0}},
        {0.05, "out", 1, {}},
        {0.04, "in", 0, {}},
    };
    const FramePtr frame = random_frame(12, 20, 8);
    for (const Case& c : cases) {
        const FrameSequence run = zoom_run(frame, parse_zoom_type(c.zoom), run_frame_count(c.seconds, 24));
        ASSERT_EQ(static_cast<int>(run.size()), c.frames) << c.seconds << " " << c.zoom;
        for (int i = 0; i < c.frames; ++i) {
            EXPECT_EQ(run[i] == frame, c.input_itself.count(i) == 1)
                << c.seconds << " s " << c.zoom << " frame " << i;
        }
    }
}

TEST(MakeFrames, WithoutAKnownZoomTypeEveryFrameIsTheInput) {
    const FramePtr frame = random_frame(12, 20, 9);
    for (const char* zoom : {"none", "In", "Out", "", "zoom"}) {
        const FrameSequence run = zoom_run(frame, parse_zoom_type(zoom), run_frame_count(3, 24));
        ASSERT_EQ(run.size(), 72u);
        for (const FramePtr& f : run) EXPECT_EQ(f, frame) << zoom;
    }
}

// Equal scaled sizes give one shared frame, different sizes different
// frames, and each frame has the pixels of its own zoom.
TEST(MakeFrames, SharesFramesOfEqualScaledSizeAndMatchesTheSingleFrameZoom) {
    const RgbImage pixels = test_support::random_image(30, 50, 10);
    const std::vector<std::uint8_t> before(pixels.bytes().begin(), pixels.bytes().end());
    const FramePtr frame = make_frame(pixels.clone());
    for (const char* zoom : {"in", "out"}) {
        const FrameSequence run = zoom_run(frame, parse_zoom_type(zoom), run_frame_count(15, 24));
        for (int i = 0; i < static_cast<int>(run.size()); ++i) {
            const double scale = run_frame_scale(parse_zoom_type(zoom), i, 360);
            ASSERT_TRUE(same_pixels(run[i]->view(), zoom_frame(frame, scale)->view())) << i;
            if (i == 0 || zoom_is_identity(scale)) continue;
            const double previous = run_frame_scale(parse_zoom_type(zoom), i - 1, 360);
            const bool same_size = !zoom_is_identity(previous) &&
                                   zoom_scaled_size(30, 50, scale) == zoom_scaled_size(30, 50, previous);
            EXPECT_EQ(run[i] == run[i - 1], same_size) << zoom << " frame " << i;
        }
    }
    EXPECT_TRUE(std::equal(before.begin(), before.end(), frame->bytes().begin()));
}

TEST(MakeFrames, OneFrameZoomOutRunIsTheCentreOfTheTenPercentEnlargement) {
    const FramePtr frame = random_frame(1080, 1920, 11);
    const FrameSequence run = zoom_run(frame, parse_zoom_type("out"), run_frame_count(0.05, 24));
    ASSERT_EQ(run.size(), 1u);
    const RgbImage whole = bilinear_resample(frame->view(), 1188, 2112);
    EXPECT_TRUE(same_pixels(run[0]->view(), whole.view().crop(54, 96, 1080, 1920)));
}

// A zoom about a point keeps that point still: about the top-left corner by
// an exact 2 it is the corner of the whole doubled picture, and a point
// beyond the frame is held at its edge.
TEST(ZoomAboutAPoint, KeepsThePointWhereItIs) {
    const FramePtr source = random_frame(40, 30, 11);
    const RgbImage doubled = bilinear_resample(source->view(), 80, 60);
    EXPECT_TRUE(same_pixels(zoom_window(source->view(), 2.0, ZoomCentre{0, 0}).render().view(),
                            crop(doubled, 0, 0, 40, 30).view()));
    EXPECT_TRUE(same_pixels(zoom_window(source->view(), 2.0, ZoomCentre{40, 30}).render().view(),
                            crop(doubled, 40, 30, 40, 30).view()));
    EXPECT_TRUE(same_pixels(zoom_window(source->view(), 1.3, ZoomCentre{-5, 99}).render().view(),
                            zoom_window(source->view(), 1.3, ZoomCentre{0, 30}).render().view()));
    // Within the tolerance the frame itself, as for the centre's zoom.
    EXPECT_EQ(zoom_frame(source, 1.0005, ZoomCentre{3, 4}), source);
}

// A run zooming about a point gives every scale a picture of its own, so an
// edge glides; the whole-pixel zoom about the centre steps by up to a pixel.
TEST(ZoomAboutAPoint, EdgesGlideWhereWholePixelsStep) {
    const FramePtr frame = test_support::edge_frame(1080, 4, 300);
    const int count = 72;
    // Where whole pixels repeat pictures (240 for the 360 frames of 15
    // seconds), each scaled frame of a sub-pixel run is its own: 356, and the
    // unzoomed image for the first four.
    EXPECT_EQ(run_pictures(1080, 1920, ZoomType::in, 360).scales.size(), 240u);
    EXPECT_EQ(run_pictures(1080, 1920, ZoomType::in, 360, false).scales.size(), 357u);

    const auto deviation = [&](const std::optional<ZoomCentre>& centre) {
        std::vector<double> columns;
        for (const FramePtr& f : zoom_run(frame, ZoomType::in, count, centre)) {
            columns.push_back(test_support::edge_column(*f, 1, 130));
        }
        return test_support::deviation_from_line(columns);
    };
    EXPECT_LT(deviation(ZoomCentre{540, 2}), 0.05);
    EXPECT_GT(deviation(std::nullopt), 0.2);
}

}  // namespace
}  // namespace vistaloom
