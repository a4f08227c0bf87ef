// SPDX-License-Identifier: GPL-2.0-or-later
// A view path's picture is cut once, before the run's length is known: it
// must hold every box of every path the run can make of the asked one
// (slowed or not), at a resolution no frame reduces.
#include <gtest/gtest.h>

#include <vector>

#include "view_path.h"

namespace vistaloom {
namespace {

TEST(ViewPictureCut, HoldsEveryFrameOfEveryMadePathAndNoFrameReducesIt) {
    struct Case {
        const char* label;
        ViewFrame frame;
        ViewPath asked;
    };
    const std::vector<Case> cases = {
        {"a pan across a wide photo", {4000, 1500, 1080, 1920}, {{0, 0.5, 1}, PhotoView{1, 0.5, 1}}},
        // Zooming out while panning: a slowed end view is wider than the
        // start and stands nearer it than the end asked for.
        {"out and across", {4000, 3000, 1080, 1920}, {{0.1, 0.1, 3}, PhotoView{0.9, 0.8, 1.2}}},
        {"in towards a corner", {3000, 4000, 1080, 1920}, {{0.5, 0.5, 1}, PhotoView{1, 0, 4}}},
        {"a tall photo on a wide canvas", {1000, 3000, 1920, 1080}, {{0.5, 0, 2}, PhotoView{0.5, 1, 2.5}}},
        {"a still view", {640, 480, 1080, 1920}, {{0.2, 0.9, 3.5}, std::nullopt}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const ViewPictureCut cut = view_picture_cut(c.asked, c.frame);
        for (const int run : {2, 24, 72, 360}) {
            SCOPED_TRACE(run);
            const ViewMotion motion(made_view_path(c.asked, c.frame, run, 24), c.frame, cut);
            for (int k = 0; k <= 20; ++k) {
                const Box box = motion.box_at(k / 20.0);
                EXPECT_GE(box.x, -1e-6);
                EXPECT_GE(box.y, -1e-6);
                EXPECT_LE(box.right(), cut.window.width + 1e-6);
                EXPECT_LE(box.bottom(), cut.window.height + 1e-6);
                // A frame canvas_width wide never shows more picture pixels.
                EXPECT_LE(box.width, c.frame.canvas_width * (1 + 1e-3));
            }
        }
    }
}

}  // namespace
}  // namespace vistaloom
