// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>

#include "blend.h"
#include "transitions.h"
#include "support/pattern_frames.h"
#include <vistaloom/engine_error.h>
#include <vistaloom/video_engine.h>

namespace vistaloom {
namespace {

// The mix written out directly: both products stored (so rounded) before
// the sum, then clipped and truncated.
std::uint8_t direct_mix(int a, int b, double t) {
    volatile double a_term = a * (1.0 - t);
    volatile double b_term = b * t;
    double v = a_term + b_term;
    v = std::min(255.0, std::max(0.0, v));
    return static_cast<std::uint8_t>(std::trunc(v));
}

// Weights where truncation and rounding differ, and the ones the
// transitions use: i/23, 2t, sin(πt), 1 − sin(πt).
const double weights[] = {1.0 / 3,
                          0.5,
                          1.0 / 23,
                          22.0 / 23,
                          0.1,
                          0.7,
                          1e-12,
                          1 - 1e-12,
                          (12.0 / 23 - 0.5) * 2,
                          std::sin(11.0 / 23 * std::numbers::pi),
                          1 - std::sin(12.0 / 23 * std::numbers::pi),
                          1 - std::sin(std::numbers::pi)};

TEST(BlendValue, TruncatesTheUnfusedSum) {
    struct Case {
        int a, b;
        double t;
        int expected;
    };
    const Case cases[] = {
        {200, 100, 1.0 / 3, 166}, {200, 100, 0.5, 150}, {100, 200, 0.5, 150},
        {0, 255, 1.0, 255},       {255, 0, 0.0, 255},   {230, 0, (11.0 / 23) * 2, 9},
        {0, 255, 2.0, 255},       {0, 255, -0.5, 0},    {255, 255, 0.3, 255},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(blend_value(c.a, c.b, c.t), c.expected) << c.a << " " << c.b << " t=" << c.t;
    }
}

// Every (a, b) pair once: row a, column b holds a in the first image and b
// in the second (all three channels).
TEST(BlendImages, MatchesTheDirectFormulaOnEveryPair) {
    RgbImage first(256, 256);
    RgbImage second(256, 256);
    for (int a = 0; a < 256; ++a) {
        for (int b = 0; b < 256; ++b) {
            for (int c = 0; c < 3; ++c) {
                first.row(a)[3 * b + c] = static_cast<std::uint8_t>(a);
                second.row(a)[3 * b + c] = static_cast<std::uint8_t>(b);
            }
        }
    }
    for (double t : weights) {
        const RgbImage mixed = blend_images(first.view(), second.view(), t);
        for (int a = 0; a < 256; ++a) {
            for (int b = 0; b < 256; ++b) {
                ASSERT_EQ(mixed.row(a)[3 * b + 1], direct_mix(a, b, t))
                    << "a=" << a << " b=" << b << " t=" << t;
            }
        }
        EXPECT_EQ(blend_value(200, 100, t), direct_mix(200, 100, t));
    }
}

TEST(BlendImages, MatchesTheDirectFormulaOnRandomOddSizedImages) {
    const RgbImage a = test_support::random_image(37, 53, 1);
    const RgbImage b = test_support::random_image(37, 53, 2);
    for (double t : {0.0, 1.0 / 3, 0.77, 1.0}) {
        const RgbImage mixed = blend_images(a.view(), b.view(), t);
        for (std::size_t i = 0; i < a.size_bytes(); ++i) {
            ASSERT_EQ(mixed.data()[i], direct_mix(a.data()[i], b.data()[i], t)) << "t=" << t;
        }
    }
}

TEST(BlendWithUniform, MatchesTheDirectFormulaForEveryValueOnEitherSide) {
    RgbImage ramp(256, 1);
    for (int k = 0; k < 256; ++k) ramp.row(0)[3 * k] = ramp.row(0)[3 * k + 1] = ramp.row(0)[3 * k + 2] = k;
    for (int uniform : {0, 255}) {
        for (double t : weights) {
            const RgbImage image_first = blend_image_with_value(ramp.view(), uniform, t);
            const RgbImage value_first = blend_value_with_image(uniform, ramp.view(), t);
            for (int k = 0; k < 256; ++k) {
                ASSERT_EQ(image_first.row(0)[3 * k], direct_mix(k, uniform, t)) << k << " t=" << t;
                ASSERT_EQ(value_first.row(0)[3 * k + 2], direct_mix(uniform, k, t)) << k << " t=" << t;
            }
        }
    }
}

TEST(EngineBlend, MakesANewFrameAndRejectsFramesOfDifferentSizes) {
    const FramePtr a = test_support::uniform_frame(8, 6, 200);
    const FramePtr b = test_support::uniform_frame(8, 6, 100);
    const FramePtr mixed = blend_frames(*a, *b, 1.0 / 3);
    EXPECT_EQ(mixed->width(), 8);
    EXPECT_EQ(mixed->height(), 6);
    EXPECT_EQ(mixed->data()[0], 166);
    EXPECT_EQ(a->data()[0], 200);

    const FramePtr taller = test_support::uniform_frame(8, 7, 100);
    EXPECT_THROW(blend_frames(*a, *taller, 0.5), EngineError);
}

}  // namespace
}  // namespace vistaloom
