// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

#include "text_image.h"
#include "text_overlay.h"

namespace vistaloom {
namespace {

// Two pixels at (1, 1): opaque red, and white at half coverage
// (premultiplied, so 128 in every channel).
TextImage two_pixels() {
    const std::vector<std::uint8_t> rgba = {255, 0, 0, 255, 128, 128, 128, 128};
    return TextImage::from_rgba({1, 1, 2, 1}, rgba);
}

// A 4 × 3 canvas of grey 100 with the listed pixels changed.
struct Pixel {
    int x, y;
    std::uint8_t red, green, blue;
};
std::vector<std::uint8_t> grey_with(std::initializer_list<Pixel> changed) {
    std::vector<std::uint8_t> bytes(4 * 3 * 3, 100);
    for (const Pixel& p : changed) {
        bytes[3 * (p.y * 4 + p.x)] = p.red;
        bytes[3 * (p.y * 4 + p.x) + 1] = p.green;
        bytes[3 * (p.y * 4 + p.x) + 2] = p.blue;
    }
    return bytes;
}

TEST(TextOverlay, LaysPremultipliedPixelsOverTheFrameMovedAndFaded) {
    struct Case {
        const char* what;
        TextPlacement placement;
        std::vector<std::uint8_t> expected;
    };
    // Over grey 100: half-covered white gives 128 + 100 × 127 / 255 = 178;
    // faded to half, red gives 128 (+ 50 of the grey) and the white 64 + 75.
    const Case cases[] = {
        {"as drawn", {}, grey_with({{1, 1, 255, 0, 0}, {2, 1, 178, 178, 178}})},
        {"moved right, half off the canvas", {2, 0, 1.0}, grey_with({{3, 1, 255, 0, 0}})},
        {"moved up and left, half off", {-2, -1, 1.0}, grey_with({{0, 0, 178, 178, 178}})},
        {"faded to half", {0, 0, 0.5}, grey_with({{1, 1, 178, 50, 50}, {2, 1, 139, 139, 139}})},
        {"faded out", {0, 0, 0.0}, grey_with({})},
        {"opacity undefined", {0, 0, std::nan("")}, grey_with({})},
        {"far beyond the canvas", {INT_MAX, INT_MIN, 1.0}, grey_with({})},
    };
    for (const Case& c : cases) {
        RgbImage canvas = RgbImage::filled(4, 3, 100);
        draw_text_image(canvas, two_pixels(), c.placement);
        EXPECT_EQ(std::vector<std::uint8_t>(canvas.bytes().begin(), canvas.bytes().end()), c.expected) << c.what;
    }
}

}  // namespace
}  // namespace vistaloom
