// SPDX-License-Identifier: GPL-2.0-or-later
// A pan's frame is a shifted window of its picture: the same pixels as the
// bilinear window at scale 1 it stands for, and refused where it would read
// past the picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

#include "bilinear_zoom.h"
#include "subpixel_shift.h"
#include "support/pattern_frames.h"

namespace vistaloom {
namespace {

using test_support::random_image;

TEST(ShiftedWindow, IsTheBilinearWindowAtScaleOne) {
    const RgbImage source = random_image(97, 61, 7);
    struct Case {
        double left;
        double top;
        int width;
        int height;
    };
    const Case cases[] = {
        {0, 0, 97, 61},         // the whole picture, unmoved
        {3, 5, 40, 30},         // whole pixels
        {12.25, 7.5, 50, 40},   // a quarter across, half down
        {0.0004, 20.9999, 96, 39},  // weights that round to nothing, and to a whole pixel
        {45.7, 0.3, 51, 60},    // up to the last column and row the mix reads
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << ", " << c.top);
        ASSERT_TRUE(holds_shifted_window(source.view(), c.left, c.top, c.width, c.height));
        const RgbImage shifted = shifted_window(source.view(), c.left, c.top, c.width, c.height);
        const RgbImage scaled = BilinearWindow(source.view(), 1.0, c.left, c.top, c.width, c.height).render();
        ASSERT_EQ(shifted.width(), c.width);
        ASSERT_EQ(shifted.height(), c.height);
        int differing = 0;
        for (int y = 0; y < c.height; ++y) {
            for (int i = 0; i < 3 * c.width; ++i) {
                const int d = std::abs(shifted.row(y)[i] - scaled.row(y)[i]);
                // The scaled window rounds each column's weight on its own:
                // a weight on a rounding edge may go the other way.
                ASSERT_LE(d, 1) << "row " << y << ", value " << i;
                differing += d;
            }
        }
        EXPECT_LE(differing, 3 * c.width * c.height / 100);
    }
}

TEST(ShiftedWindow, IsRefusedWhereItWouldReadPastThePicture) {
    const RgbImage source = random_image(20, 10, 3);
    const struct {
        double left;
        double top;
        int width;
        int height;
    } refused[] = {{-0.5, 0, 10, 5}, {0, -1, 10, 5}, {10.5, 0, 10, 5}, {0, 5.25, 10, 5}, {0, 0, 21, 5}};
    for (const auto& c : refused) {
        EXPECT_FALSE(holds_shifted_window(source.view(), c.left, c.top, c.width, c.height)) << c.left << ", " << c.top;
        EXPECT_THROW(shifted_window(source.view(), c.left, c.top, c.width, c.height), std::invalid_argument);
    }
    // Exactly up to the edge, with no weight past it.
    EXPECT_TRUE(holds_shifted_window(source.view(), 10, 5, 10, 5));
}

}  // namespace
}  // namespace vistaloom
