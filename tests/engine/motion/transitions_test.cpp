// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "blend.h"
#include "support/pattern_frames.h"
#include <vistaloom/engine_error.h>
#include "gaussian_blur.h"
#include "transitions.h"
#include <vistaloom/video_engine.h>
#include "zoom.h"

namespace vistaloom {
namespace {

using test_support::random_frame;
using test_support::same_pixels;
using test_support::uniform_frame;

std::vector<std::string> every_kind_and_unknowns() {
    std::vector<std::string> kinds(TRANSITION_NAMES.begin(), TRANSITION_NAMES.end());
    kinds.insert(kinds.end(), {"Crossfade", "Slide_left", "dissolve", ""});
    return kinds;
}

std::vector<std::uint8_t> bytes_of(const FramePtr& frame) {
    return {frame->bytes().begin(), frame->bytes().end()};
}

TEST(TransitionFrames, EveryKindStartsAtTheOutgoingAndEndsAtTheIncomingWithNewFrames) {
    const FramePtr outgoing = random_frame(36, 64, 1);
    const FramePtr incoming = random_frame(36, 64, 2);
    const auto outgoing_before = bytes_of(outgoing);
    const auto incoming_before = bytes_of(incoming);
    for (const std::string& kind : every_kind_and_unknowns()) {
        SCOPED_TRACE(kind);
        EXPECT_TRUE(transition_frames(*outgoing, *incoming, parse_transition_kind(kind), 0).empty());
        EXPECT_TRUE(transition_frames(*outgoing, *incoming, parse_transition_kind(kind), -3).empty());

        const FrameSequence one = transition_frames(*outgoing, *incoming, parse_transition_kind(kind), 1);
        ASSERT_EQ(one.size(), 1u);
        EXPECT_TRUE(same_pixels(one[0]->view(), outgoing->view()));

        for (int n : {2, 24}) {
            const FrameSequence frames = transition_frames(*outgoing, *incoming, parse_transition_kind(kind), n);
            ASSERT_EQ(static_cast<int>(frames.size()), n);
            EXPECT_TRUE(same_pixels(frames.front()->view(), outgoing->view()));
            EXPECT_TRUE(same_pixels(frames.back()->view(), incoming->view()));
            for (const FramePtr& frame : frames) {
                EXPECT_NE(frame, outgoing);
                EXPECT_NE(frame, incoming);
                EXPECT_EQ(frame->width(), 36);
                EXPECT_EQ(frame->height(), 64);
            }
        }
        EXPECT_EQ(bytes_of(outgoing), outgoing_before);
        EXPECT_EQ(bytes_of(incoming), incoming_before);
    }
}

TEST(TransitionFrames, UnknownKindsAreCrossfades) {
    const FramePtr outgoing = random_frame(20, 30, 3);
    const FramePtr incoming = random_frame(20, 30, 4);
    const FrameSequence crossfade = transition_frames(*outgoing, *incoming, parse_transition_kind("crossfade"), 5);
    for (const char* kind : {"Crossfade", "ZOOM_IN", "dissolve", ""}) {
        const FrameSequence frames = transition_frames(*outgoing, *incoming, parse_transition_kind(kind), 5);
        for (int i = 0; i < 5; ++i) EXPECT_TRUE(same_pixels(frames[i]->view(), crossfade[i]->view())) << kind << i;
    }
    EXPECT_TRUE(same_pixels(crossfade[2]->view(),
                            blend_images(outgoing->view(), incoming->view(), 0.5).view()));
}

TEST(TransitionFrame, EachFrameOnDemandEqualsTheSameFrameOfTheWholeTransition) {
    const FramePtr outgoing = random_frame(24, 40, 5);
    const FramePtr incoming = random_frame(24, 40, 6);
    for (const std::string& kind : every_kind_and_unknowns()) {
        const FrameSequence frames = transition_frames(*outgoing, *incoming, parse_transition_kind(kind), 7);
        for (int i = 0; i < 7; ++i) {
            const FramePtr single = transition_frame(*outgoing, *incoming, parse_transition_kind(kind), i, 7);
            EXPECT_TRUE(same_pixels(single->view(), frames[i]->view())) << kind << " frame " << i;
        }
    }
}

TEST(TransitionFrame, RejectsFramesOfDifferentSizesAndIndicesOutsideTheTransition) {
    const FramePtr outgoing = uniform_frame(10, 20, 1);
    EXPECT_THROW(transition_frame(*outgoing, *uniform_frame(10, 21, 1), TransitionKind::slide_up, 1, 3), EngineError);
    EXPECT_THROW(transition_frame(*outgoing, *uniform_frame(11, 20, 1), TransitionKind::diagonal, 1, 3), EngineError);
    EXPECT_THROW(transition_frame(*outgoing, *outgoing, TransitionKind::crossfade, 3, 3), EngineError);
    EXPECT_THROW(transition_frame(*outgoing, *outgoing, TransitionKind::crossfade, -1, 3), EngineError);
}

TEST(TransitionTime, RunsFromZeroToOne) {
    EXPECT_EQ(transition_time(0, 24), 0.0);
    EXPECT_EQ(transition_time(1, 24), 1.0 / 23);
    EXPECT_EQ(transition_time(23, 24), 1.0);
    EXPECT_EQ(transition_time(0, 1), 0.0);
    EXPECT_EQ(transition_time(1, 3), 0.5);
}

// Canvas-sized frames whose every pixel says where it came from: red and
// green hold the low bytes of x and y, blue their high bits and, in its top
// bit, whether the pixel belongs to the incoming frame.
struct Origin {
    bool incoming;
    int x, y;
    friend bool operator==(const Origin&, const Origin&) = default;
};

FramePtr tagged_canvas(bool incoming) {
    RgbImage image(1080, 1920);
    for (int y = 0; y < 1920; ++y) {
        for (int x = 0; x < 1080; ++x) {
            std::uint8_t* p = image.row(y) + 3 * x;
            p[0] = static_cast<std::uint8_t>(x & 255);
            p[1] = static_cast<std::uint8_t>(y & 255);
            p[2] = static_cast<std::uint8_t>((x >> 8) | ((y >> 8) << 3) | (incoming ? 0x80 : 0));
        }
    }
    return make_frame(std::move(image));
}

Origin origin_of(const Frame& frame, int x, int y) {
    const std::uint8_t* p = frame.view().row(y) + 3 * x;
    return {(p[2] & 0x80) != 0, p[0] | ((p[2] & 7) << 8), p[1] | (((p[2] >> 3) & 7) << 8)};
}

TEST(CopyingTransitions, TakeEachCanvasPixelFromWhereTheKindSays) {
    const FramePtr outgoing = tagged_canvas(false);
    const FramePtr incoming = tagged_canvas(true);
    const auto out = [](int x, int y) { return Origin{false, x, y}; };
    const auto in = [](int x, int y) { return Origin{true, x, y}; };
    struct Case {
        const char* kind;
        int index, n_frames;
        std::function<Origin(int x, int y)> expected;
    };
    const Case cases[] = {
        {"slide_left", 1, 24, [&](int x, int y) { return x < 1034 ? out(x + 46, y) : in(x - 1034, y); }},
        {"slide_up", 1, 24, [&](int x, int y) { return y < 1837 ? out(x, y + 83) : in(x, y - 1837); }},
        {"wipe_right", 1, 24, [&](int x, int y) { return x < 46 ? in(x, y) : out(x, y); }},
        {"wipe_center", 1, 24, [&](int x, int y) { return x >= 517 && x <= 562 ? in(x, y) : out(x, y); }},
        {"curtain", 1, 24, [&](int x, int y) { return y < 41 || y >= 1879 ? in(x, y) : out(x, y); }},
        {"slide_left", 1, 3, [&](int x, int y) { return x < 540 ? out(x + 540, y) : in(x - 540, y); }},
        {"slide_up", 1, 3, [&](int x, int y) { return y < 960 ? out(x, y + 960) : in(x, y - 960); }},
        {"wipe_right", 1, 3, [&](int x, int y) { return x < 540 ? in(x, y) : out(x, y); }},
        {"wipe_center", 1, 3, [&](int x, int y) { return x >= 270 && x <= 809 ? in(x, y) : out(x, y); }},
        {"curtain", 1, 3, [&](int x, int y) { return y < 480 || y >= 1440 ? in(x, y) : out(x, y); }},
        {"diagonal", 1, 3, [&](int x, int y) { return x + y < 1500 ? in(x, y) : out(x, y); }},
        {"diagonal", 22, 24, [&](int x, int y) { return x + y <= 2869 ? in(x, y) : out(x, y); }},
        {"diagonal", 1, 24, [&](int x, int y) { return x + y <= 130 ? in(x, y) : out(x, y); }},
    };
    for (const Case& c : cases) {
        const FramePtr frame = transition_frame(*outgoing, *incoming, parse_transition_kind(c.kind), c.index, c.n_frames);
        int wrong = 0;
        for (int y = 0; y < 1920 && wrong < 3; ++y) {
            for (int x = 0; x < 1080 && wrong < 3; ++x) {
                const Origin got = origin_of(*frame, x, y);
                const Origin want = c.expected(x, y);
                if (got == want) continue;
                ++wrong;
                ADD_FAILURE() << c.kind << " frame " << c.index << " of " << c.n_frames << " at (" << x
                              << "," << y << ") shows " << (got.incoming ? "incoming" : "outgoing")
                              << " (" << got.x << "," << got.y << ")";
            }
        }
    }
}

// Uniform inputs make every value of a frame one number.
TEST(MixingTransitions, ReachBlackAndWhiteOnlyInTheExactMiddle) {
    struct Case {
        const char* kind;
        int index, n_frames;
        std::uint8_t outgoing, incoming, expected;
    };
    const Case cases[] = {
        {"fade_black", 1, 3, 230, 100, 0},      // weight 0 on the incoming: pure black
        {"flash", 1, 3, 0, 100, 255},           // weight 0 on the incoming: pure white
        {"fade_black", 11, 24, 230, 100, 9},    // 230 × (1 − 22/23) is just below 10
        {"fade_black", 12, 24, 100, 230, 9},
        {"flash", 11, 24, 0, 100, 254},         // peak 0.9977
        {"flash", 12, 24, 100, 0, 254},
        {"crossfade", 1, 4, 200, 100, 166},
    };
    for (const Case& c : cases) {
        const FramePtr frame = transition_frame(*uniform_frame(6, 8, c.outgoing),
                                                *uniform_frame(6, 8, c.incoming), parse_transition_kind(c.kind),
                                                c.index, c.n_frames);
        EXPECT_TRUE(same_pixels(frame->view(), RgbImage::filled(6, 8, c.expected).view()))
            << c.kind << " frame " << c.index << " of " << c.n_frames << " starts with " << int(frame->data()[0]);
    }
}

// Frame i of 24 zooms the incoming by 1 / max(0.05, i / 23).
TEST(ZoomInTransition, ZoomsTheIncomingFromTwentyFoldDownToItsOwnSize) {
    const FramePtr outgoing = random_frame(18, 32, 7);
    const FramePtr incoming = random_frame(18, 32, 8);
    const std::pair<int, double> scales[] = {{1, 20.0}, {2, 11.5}, {3, 7.666666666666667}, {4, 5.75},
                                             {22, 1.0454545454545454}};
    for (const auto& [index, scale] : scales) {
        const RgbImage expected =
            blend_images(outgoing->view(), zoom_image(incoming->view(), scale).view(), index / 23.0);
        EXPECT_TRUE(same_pixels(transition_frame(*outgoing, *incoming, TransitionKind::zoom_in, index, 24)->view(),
                                expected.view()))
            << "frame " << index;
    }
}

TEST(ZoomInTransition, TwentyFoldZoomOfACanvasFrameComputesOnlyTheWindow) {
    // A uniform incoming frame stays uniform whatever the zoom; the frame
    // must come out without the 21,600 × 38,400 enlargement.
    const FramePtr frame = transition_frame(*uniform_frame(1080, 1920, 200), *uniform_frame(1080, 1920, 100),
                                            TransitionKind::zoom_in, 1, 24);
    EXPECT_TRUE(same_pixels(frame->view(), RgbImage::filled(1080, 1920, 195).view()));
}

TEST(ZoomCrossTransition, MiddleFrameMixesBothFramesZoomedBy1075) {
    const FramePtr outgoing = random_frame(20, 36, 9);
    const FramePtr incoming = random_frame(20, 36, 10);
    const RgbImage expected = blend_images(zoom_image(outgoing->view(), 1.075).view(),
                                           zoom_image(incoming->view(), 1.075).view(), 0.5);
    EXPECT_TRUE(same_pixels(transition_frame(*outgoing, *incoming, TransitionKind::zoom_cross, 1, 3)->view(),
                            expected.view()));
}

TEST(BlurCrossTransition, BlursBothFramesByTheSineRadius) {
    const FramePtr outgoing = random_frame(40, 48, 11);
    const FramePtr incoming = random_frame(40, 48, 12);
    const int radii[24] = {0, 4, 8, 11, 15, 18, 21, 24, 26, 28, 29, 29, 29, 29, 28, 26, 24, 21, 18, 15, 11, 8, 4, 0};
    for (int i = 1; i < 23; ++i) {
        const RgbImage expected = blend_images(gaussian_blur(outgoing->view(), radii[i]).view(),
                                               gaussian_blur(incoming->view(), radii[i]).view(), i / 23.0);
        EXPECT_TRUE(same_pixels(transition_frame(*outgoing, *incoming, TransitionKind::blur_cross, i, 24)->view(),
                                expected.view()))
            << "frame " << i << " radius " << radii[i];
    }
    const RgbImage middle = blend_images(gaussian_blur(outgoing->view(), 30).view(),
                                         gaussian_blur(incoming->view(), 30).view(), 0.5);
    EXPECT_TRUE(same_pixels(transition_frame(*outgoing, *incoming, TransitionKind::blur_cross, 1, 3)->view(), middle.view()));
}

}  // namespace
}  // namespace vistaloom
