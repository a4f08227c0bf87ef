// SPDX-License-Identifier: GPL-2.0-or-later
#include "text_overlay.h"

#include <algorithm>
#include <cmath>

#include "text_image.h"

namespace vistaloom {
namespace {

// x / 255 rounded to the nearest whole number, for x up to 255 × 255.
constexpr int divide_by_255(int x) { return (x + 128 + ((x + 128) >> 8)) >> 8; }

}  // namespace

void draw_text_image(RgbImage& canvas, const TextImage& text, const TextPlacement& placement) {
    // Also false for NaN: an undefined opacity shows nothing.
    if (text.empty() || !(placement.opacity > 0)) return;
    const int opacity = placement.opacity >= 1 ? 255 : static_cast<int>(std::lround(placement.opacity * 255));
    if (opacity == 0) return;

    // Where the box lands, in 64 bits so that no offset can overflow.
    const long long box_x = static_cast<long long>(text.box.x) + placement.dx;
    const long long box_y = static_cast<long long>(text.box.y) + placement.dy;
    const long long left = std::max(0LL, box_x), top = std::max(0LL, box_y);
    const long long right = std::min<long long>(canvas.width(), box_x + text.box.width);
    const long long bottom = std::min<long long>(canvas.height(), box_y + text.box.height);
    for (long long y = top; y < bottom; ++y) {
        const std::uint8_t* in =
            text.rgba.data() + 4 * ((y - box_y) * text.box.width + (left - box_x));
        std::uint8_t* out = canvas.row(static_cast<int>(y)) + 3 * left;
        for (long long x = left; x < right; ++x, in += 4, out += 3) {
            if (in[3] == 0) continue;
            if (in[3] == 255 && opacity == 255) {  // inside the glyphs and the outline: nothing shows through
                out[0] = in[0];
                out[1] = in[1];
                out[2] = in[2];
                continue;
            }
            int red = in[0], green = in[1], blue = in[2], alpha = in[3];
            if (opacity != 255) {
                red = divide_by_255(red * opacity);
                green = divide_by_255(green * opacity);
                blue = divide_by_255(blue * opacity);
                alpha = divide_by_255(alpha * opacity);
            }
            const int behind = 255 - alpha;
            out[0] = static_cast<std::uint8_t>(std::min(255, red + divide_by_255(out[0] * behind)));
            out[1] = static_cast<std::uint8_t>(std::min(255, green + divide_by_255(out[1] * behind)));
            out[2] = static_cast<std::uint8_t>(std::min(255, blue + divide_by_255(out[2] * behind)));
        }
    }
}

void draw_text_images(RgbImage& canvas, std::span<const TextImage> texts) {
    for (const TextImage& text : texts) draw_text_image(canvas, text);
}

}  // namespace vistaloom
