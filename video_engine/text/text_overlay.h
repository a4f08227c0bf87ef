// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <span>

#include <vistaloom/rgb_image.h>

namespace vistaloom {

struct TextImage;

// Where a text image is laid on a frame: moved by (dx, dy) pixels from the
// place it was drawn for, and faded to `opacity` (0 hides it, 1 shows it as
// drawn), so a transition can carry it with its picture.
struct TextPlacement {
    int dx = 0;
    int dy = 0;
    double opacity = 1.0;
};

// Lays `text` over `canvas` (premultiplied "over"). The parts that fall
// outside the canvas are left out.
void draw_text_image(RgbImage& canvas, const TextImage& text, const TextPlacement& placement = {});

// Lays each of `texts` over `canvas` where it was drawn for.
void draw_text_images(RgbImage& canvas, std::span<const TextImage> texts);

}  // namespace vistaloom
