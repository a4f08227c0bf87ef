// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "face_framing.h"

namespace vistaloom {
namespace {

// Boxes kept by a window 100 long: all when they fit together; else the
// group with the most boxes, then the largest area; else the largest box.
TEST(BoxesToKeep, AllThatFitElseTheLargestGroup) {
    struct Case {
        const char* name;
        std::vector<Box> boxes;
        std::vector<double> kept_x;  // sorted
    };
    const Box a{0, 0, 30, 30}, b{40, 0, 30, 30}, c{200, 0, 30, 30}, big{300, 0, 60, 60},
        huge{500, 0, 150, 150}, small{700, 0, 20, 20};
    const std::vector<Case> cases = {
        {"all fit", {b, a}, {0, 40}},
        {"two beat one", {c, a, b}, {0, 40}},
        {"two beat one whichever side", {a, c, Box{240, 0, 30, 30}}, {200, 240}},
        {"equal counts: the larger area", {a, big}, {300}},
        {"a box inside a group's span but too long is left out", {a, Box{20, 0, 90, 5}, b}, {0, 40}},
        {"none fits: the largest alone", {huge, Box{800, 0, 120, 120}}, {500}},
        {"none", {}, {}},
        {"one small beside one too large", {huge, small}, {700}},
    };
    for (const Case& c : cases) {
        std::vector<double> kept;
        for (const Box& box : boxes_to_keep(c.boxes, Axis::horizontal, 100)) kept.push_back(box.x);
        std::ranges::sort(kept);
        EXPECT_EQ(kept, c.kept_x) << c.name;
    }
    // The other axis reads the other coordinates.
    const std::vector<Box> column = {{0, 0, 30, 30}, {0, 40, 30, 30}, {0, 200, 30, 30}};
    EXPECT_EQ(boxes_to_keep(column, Axis::vertical, 100).size(), 2u);
}

TEST(WindowStart, CentresOnTheSpanWithinTheAxis) {
    EXPECT_DOUBLE_EQ(window_start(400, 500, 200, 1000), 350);  // centred
    EXPECT_DOUBLE_EQ(window_start(0, 50, 200, 1000), 0);        // held at the start
    EXPECT_DOUBLE_EQ(window_start(950, 1000, 200, 1000), 800);  // held at the end
    EXPECT_DOUBLE_EQ(window_start(0, 1000, 1000, 1000), 0);     // nothing to move
}

}  // namespace
}  // namespace vistaloom
