// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

namespace vistaloom {

// A rectangle in pixels with sub-pixel edges: left edge x, top edge y.
struct Box {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    double right() const { return x + width; }
    double bottom() const { return y + height; }
    double centre_x() const { return x + width / 2; }
    double centre_y() const { return y + height / 2; }
};

}  // namespace vistaloom
