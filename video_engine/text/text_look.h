// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cmath>

namespace vistaloom {

// How set text looks, as fractions of its font size: white glyphs with a
// dark outline, which reads on any photo, over a soft shadow that keeps the
// edge of the outline visible on dark and busy pictures too.
struct TextLook {
    double outline = 0.07;         // the outline's width outside the glyphs
    double shadow_offset = 0.045;  // down and to the right
    double shadow_blur = 0.06;     // the radius of the shadow's softening
    double shadow_opacity = 0.5;

    // Room the outline and the shadow need around the text's box, in pixels.
    int margin(int size) const {
        return static_cast<int>(std::ceil(size * (outline + shadow_offset + 2 * shadow_blur))) + 1;
    }
};

inline constexpr TextLook kTextLook{};

}  // namespace vistaloom
