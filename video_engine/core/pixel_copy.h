// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <vistaloom/rgb_image.h>

namespace vistaloom {

// A packed copy of the pixels `source` shows, rows split across the cores.
RgbImage copy_pixels(ImageView source);

// Copies `picture` into `canvas` with its top-left corner at (x, y). The
// rectangle must lie inside the canvas.
void paste_pixels(ImageView picture, RgbImage& canvas, int x, int y);

}  // namespace vistaloom
