// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "nearest_resize.h"

namespace vistaloom {
namespace {

struct NearestCase {
    int source;
    int target;
    std::vector<int> picks;  // the source index each target position shows
};

// A line of `length` pixels whose every channel holds its index × 10.
RgbImage numbered_line(int length, bool vertical) {
    RgbImage line(vertical ? 1 : length, vertical ? length : 1);
    for (int i = 0; i < length; ++i) {
        std::uint8_t* pixel = vertical ? line.row(i) : line.row(0) + 3 * i;
        pixel[0] = pixel[1] = pixel[2] = static_cast<std::uint8_t>(10 * i);
    }
    return line;
}

TEST(ResizeNearest, EachTargetPixelShowsTheSourcePixelUnderItsCentre) {
    const std::vector<NearestCase> cases = {
        {3, 6, {0, 0, 1, 1, 2, 2}},   // doubled
        {6, 3, {1, 3, 5}},            // halved: centres of the pairs' second pixels
        {5, 2, {1, 3}},               // 1.25 and 3.75
        {1, 4, {0, 0, 0, 0}},
        {4, 4, {0, 1, 2, 3}},
        {7, 3, {1, 3, 5}},            // 1.17, 3.5, 5.83
    };
    for (const NearestCase& c : cases) {
        for (bool vertical : {false, true}) {
            const RgbImage line = numbered_line(c.source, vertical);
            const RgbImage resized = resize_nearest(line.view(), vertical ? 1 : c.target, vertical ? c.target : 1);
            for (int i = 0; i < c.target; ++i) {
                const std::uint8_t* pixel = vertical ? resized.row(i) : resized.row(0) + 3 * i;
                EXPECT_EQ(pixel[0], 10 * c.picks[i])
                    << c.source << " -> " << c.target << (vertical ? " rows" : " columns") << ", position " << i;
            }
        }
    }
}

TEST(ResizeNearest, StretchesBothAxesIndependently) {
    RgbImage source(2, 2);
    const std::uint8_t colours[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {9, 9, 9}};
    for (int i = 0; i < 4; ++i) std::copy_n(colours[i], 3, source.row(i / 2) + 3 * (i % 2));
    const RgbImage resized = resize_nearest(source.view(), 6, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) {
            const int quadrant = (y / 2) * 2 + x / 3;
            EXPECT_TRUE(std::equal(colours[quadrant], colours[quadrant] + 3, resized.row(y) + 3 * x))
                << "pixel " << x << "," << y;
        }
}

TEST(ResizeNearest, RefusesEmptySizes) {
    const RgbImage source = RgbImage::filled(3, 3, 1);
    EXPECT_THROW(resize_nearest(source.view(), 0, 3), std::invalid_argument);
    EXPECT_THROW(resize_nearest(source.view(), 3, 0), std::invalid_argument);
    EXPECT_THROW(resize_nearest(ImageView{}, 3, 3), std::invalid_argument);
}

}  // namespace
}  // namespace vistaloom
