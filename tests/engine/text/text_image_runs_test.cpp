// SPDX-License-Identifier: GPL-2.0-or-later
// A text image keeps only the pixels that show, in runs along its rows,
// grey ones in two bytes: whatever the box holds, it reads back the same.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include <vistaloom/engine_error.h>
#include "text_image.h"

namespace vistaloom {
namespace {

using TextRun = TextImage::Run;

// A 40 × 3 box, premultiplied RGBA. Row 0: grey pixels at 2–5 and 10–11
// (a gap of four, kept in the run), then 30–31 after a long gap. Row 1
// clear. Row 2: grey at 0–3, colour at 4–5, grey at 6–20 with a colour
// pixel at 15 (a grey stretch of nine between them: a run of its own).
std::vector<std::uint8_t> fixture() {
    std::vector<std::uint8_t> rgba(4 * 40 * 3, 0);
    const auto set = [&](int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
        std::uint8_t* p = &rgba[4 * (y * 40 + x)];
        p[0] = r, p[1] = g, p[2] = b, p[3] = a;
    };
    for (const std::uint8_t x : {2, 3, 4, 5, 10, 11, 30, 31}) set(x, 0, x, x, x, 200);
    for (int x = 0; x <= 20; ++x) set(x, 2, 255, 255, 255, 255);
    set(4, 2, 200, 10, 30, 255);
    set(5, 2, 1, 2, 3, 4);
    set(15, 2, 0, 90, 0, 128);
    return rgba;
}

TEST(TextImageRuns, KeepOnlyWhatShowsAndReadBackTheSame) {
    const std::vector<std::uint8_t> rgba = fixture();
    const TextImage image = TextImage::from_rgba({7, 9, 40, 3}, rgba);
    const std::vector<TextRun> expected = {
        {2, 0, 10, true},   // 2–11: the short gap stays inside
        {30, 0, 2, true},
        {0, 2, 4, true},
        {4, 2, 2, false},
        {6, 2, 9, true},
        {15, 2, 1, false},
        {16, 2, 5, true},
    };
    EXPECT_EQ(image.runs, expected);
    EXPECT_EQ(image.pixels.size(), 2u * (10 + 2 + 4 + 9 + 5) + 4u * (2 + 1));
    EXPECT_EQ(image.box.x, 7);
    EXPECT_EQ(image.rgba(), rgba);
}

TEST(TextImageRuns, AClearBoxIsEmptyAndPixelsMustFillTheBox) {
    const std::vector<std::uint8_t> clear(4 * 5 * 2, 0);
    EXPECT_TRUE(TextImage::from_rgba({0, 0, 5, 2}, clear).empty());
    EXPECT_THROW(TextImage::from_rgba({0, 0, 5, 3}, clear), EngineError);
}

}  // namespace
}  // namespace vistaloom
