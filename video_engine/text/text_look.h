// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <algorithm>
#include <cmath>

#include <vistaloom/caption_style.h>

namespace vistaloom {

// How set text looks, as fractions of its font size: white glyphs with a
// dark outline around them, over a soft shadow and over a translucent dark
// band behind each line, each left out at 0.
struct TextLook {
    double outline = 0;         // the outline's width outside the glyphs
    double shadow_offset = 0;   // down and to the right
    double shadow_blur = 0;     // the radius of the shadow's softening
    double shadow_opacity = 0;  // 0: no shadow
    double band_ends = 0;       // how far the band reaches past each end of a line
    double band_sides = 0;      // and past its sides, the line's height
    double band_radius = 0;     // its corners' rounding
    double band_opacity = 0;    // 0: no band

    // Room the outline, the shadow and the band need around the text's
    // box, in pixels.
    int margin(int size) const {
        const double ring = shadow_opacity > 0 ? outline + shadow_offset + 2 * shadow_blur : outline;
        const double band = band_opacity > 0 ? std::max(band_ends, band_sides) : 0;
        return static_cast<int>(std::ceil(size * std::max(ring, band))) + 1;
    }
};

// The dark outline, which reads on any photo, over a soft shadow that keeps
// the edge of the outline visible on dark and busy pictures too: the
// caption as it has always been, and every date stamp and card.
inline constexpr TextLook kShadowLook{.outline = 0.07, .shadow_offset = 0.045, .shadow_blur = 0.06,
                                      .shadow_opacity = 0.5};
// A thick outline alone: crisp edges, nothing soft around them.
inline constexpr TextLook kOutlineLook{.outline = 0.12};
// The words plain on a band of black at 55 %, as subtitles are.
inline constexpr TextLook kBandLook{.band_ends = 0.3, .band_sides = 0.06, .band_radius = 0.12,
                                    .band_opacity = 0.55};

constexpr const TextLook& text_look(CaptionLook look) {
    switch (look) {
        case CaptionLook::outline: return kOutlineLook;
        case CaptionLook::band: return kBandLook;
        case CaptionLook::shadow: break;
    }
    return kShadowLook;
}

}  // namespace vistaloom
