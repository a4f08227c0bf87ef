// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "support/pattern_frames.h"
#include "yuv420_bt709.h"

namespace vistaloom {
namespace {

struct Planes {
    std::vector<std::uint8_t> y, cb, cr;
};

Planes convert(const RgbImage& image) {
    Planes planes{std::vector<std::uint8_t>(image.width() * image.height()),
                  std::vector<std::uint8_t>(image.width() * image.height() / 4),
                  std::vector<std::uint8_t>(image.width() * image.height() / 4)};
    rgb_to_yuv420_bt709(image.view(), {planes.y.data(), planes.cb.data(), planes.cr.data(),
                                       image.width(), image.width() / 2, image.width() / 2});
    return planes;
}

// The BT.709 matrix in double precision, limited range.
double exact_luma(double r, double g, double b) { return 16 + 219 * (0.2126 * r + 0.7152 * g + 0.0722 * b) / 255; }
double exact_cb(double r, double g, double b) {
    return 128 + 224 * (b - (0.2126 * r + 0.7152 * g + 0.0722 * b)) / 1.8556 / 255;
}
double exact_cr(double r, double g, double b) {
    return 128 + 224 * (r - (0.2126 * r + 0.7152 * g + 0.0722 * b)) / 1.5748 / 255;
}

TEST(RgbToYuv420Bt709, StaysWithinHalfALevelOfTheExactMatrix) {
    // Odd-looking sizes: 2 × 2 blocks only, rows split across threads.
    const RgbImage image = test_support::random_image(86, 142, 9);
    const Planes planes = convert(image);
    const int w = image.width();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* p = image.row(y) + 3 * x;
            ASSERT_LE(std::abs(planes.y[y * w + x] - exact_luma(p[0], p[1], p[2])), 0.55) << x << "," << y;
        }
    }
    for (int cy = 0; cy < image.height() / 2; ++cy) {
        for (int cx = 0; cx < w / 2; ++cx) {
            double r = 0, g = 0, b = 0;
            for (int dy = 0; dy < 2; ++dy) {
                for (int dx = 0; dx < 2; ++dx) {
                    const std::uint8_t* p = image.row(2 * cy + dy) + 3 * (2 * cx + dx);
                    r += p[0] / 4.0;
                    g += p[1] / 4.0;
                    b += p[2] / 4.0;
                }
            }
            ASSERT_LE(std::abs(planes.cb[cy * w / 2 + cx] - exact_cb(r, g, b)), 0.55) << cx << "," << cy;
            ASSERT_LE(std::abs(planes.cr[cy * w / 2 + cx] - exact_cr(r, g, b)), 0.55) << cx << "," << cy;
        }
    }
}

TEST(RgbToYuv420Bt709, MapsBlackWhiteAndGreysToTheLimitedRange) {
    struct Case {
        std::uint8_t grey;
        std::uint8_t luma;
    };
    for (const Case c : {Case{0, 16}, Case{255, 235}, Case{128, 126}}) {
        const Planes planes = convert(RgbImage::filled(4, 2, c.grey));
        for (const auto value : planes.y) EXPECT_EQ(value, c.luma) << int(c.grey);
        for (const auto value : planes.cb) EXPECT_EQ(value, 128) << int(c.grey);
        for (const auto value : planes.cr) EXPECT_EQ(value, 128) << int(c.grey);
    }
}

}  // namespace
}  // namespace vistaloom
