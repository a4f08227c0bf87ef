// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <vistaloom/rgb_image.h>

namespace vistaloom {

// Resizes `source` to target_width × target_height by taking, for each
// target pixel, the source pixel under its centre (aspect ratio ignored).
// Throws std::invalid_argument for an empty source or target.
RgbImage resize_nearest(ImageView source, int target_width, int target_height);

}  // namespace vistaloom
