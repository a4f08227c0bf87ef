// SPDX-License-Identifier: GPL-2.0-or-later
#include "text_overlay.h"

#include <algorithm>
#include <cmath>

#include "text_image.h"

namespace vistaloom {
namespace {

// x / 255 rounded to the nearest whole number, for x up to 255 × 255.
constexpr int divide_by_255(int x) { return (x + 128 + ((x + 128) >> 8)) >> 8; }

// Lays `count` premultiplied pixels of a run over `out` (premultiplied
// "over"), faded to `opacity` (1–255): grey ones of two bytes (grey, alpha)
// or coloured ones of four (red, green, blue, alpha).
template <bool grey>
void lay_over(std::uint8_t* out, const std::uint8_t* in, long long count, int opacity) {
    constexpr int step = grey ? 2 : 4;
    for (long long x = 0; x < count; ++x, in += step, out += 3) {
        int red = in[0], green = grey ? in[0] : in[1], blue = grey ? in[0] : in[2];
        int alpha = grey ? in[1] : in[3];
        if (alpha == 0) continue;
        if (alpha == 255 && opacity == 255) {  // inside the glyphs and the outline: nothing shows through
            out[0] = static_cast<std::uint8_t>(red);
            out[1] = static_cast<std::uint8_t>(green);
            out[2] = static_cast<std::uint8_t>(blue);
            continue;
        }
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

}  // namespace

void draw_text_image(RgbImage& canvas, const TextImage& text, const TextPlacement& placement) {
    // Also false for NaN: an undefined opacity shows nothing.
    if (text.empty() || !(placement.opacity > 0)) return;
    const int opacity = placement.opacity >= 1 ? 255 : static_cast<int>(std::lround(placement.opacity * 255));
    if (opacity == 0) return;

    // Where the box lands, in 64 bits so that no offset can overflow.
    const long long box_x = static_cast<long long>(text.box.x) + placement.dx;
    const long long box_y = static_cast<long long>(text.box.y) + placement.dy;
    const std::uint8_t* in = text.pixels.data();
    for (const TextImage::Run& run : text.runs) {
        const std::uint8_t* run_pixels = in;
        in += static_cast<std::size_t>(run.length) * run.bytes_per_pixel();
        const long long y = box_y + run.y;
        if (y < 0 || y >= canvas.height()) continue;
        const long long first = box_x + run.x;
        const long long left = std::max(0LL, first);
        const long long right = std::min<long long>(canvas.width(), first + run.length);
        if (left >= right) continue;
        std::uint8_t* out = canvas.row(static_cast<int>(y)) + 3 * left;
        const std::uint8_t* from = run_pixels + (left - first) * run.bytes_per_pixel();
        if (run.grey) {
            lay_over<true>(out, from, right - left, opacity);
        } else {
            lay_over<false>(out, from, right - left, opacity);
        }
    }
}

void draw_text_images(RgbImage& canvas, std::span<const TextImage> texts) {
    for (const TextImage& text : texts) draw_text_image(canvas, text);
}

}  // namespace vistaloom
