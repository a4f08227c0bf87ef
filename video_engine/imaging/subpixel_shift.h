// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <vistaloom/rgb_image.h>

namespace vistaloom {

// The width × height window of `source` whose top-left corner stands at the
// sub-pixel point (left, top): each pixel the bilinear mix of the four
// source pixels about its place, with the fixed-point weights and rounding
// of BilinearWindow at scale 1. The weights are the same across the whole
// window, so a frame that only moves over its picture (a pan) costs a few
// multiplies a value.

// Whether the window lies within the source, with the column and the row
// past it that its mix reads.
bool holds_shifted_window(ImageView source, double left, double top, int width, int height);

// Throws std::invalid_argument when !holds_shifted_window.
RgbImage shifted_window(ImageView source, double left, double top, int width, int height);

}  // namespace vistaloom
