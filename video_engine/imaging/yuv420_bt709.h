// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <vistaloom/rgb_image.h>
#include "yuv420_planes.h"

namespace vistaloom {

// Converts full-range RGB to BT.709 limited-range YCbCr 4:2:0 (luma 16–235,
// chroma 16–240), each value within one level of the exact matrix. Chroma is
// taken from the mean of each 2 × 2 block. Width and height must be even.
void rgb_to_yuv420_bt709(ImageView rgb, const Yuv420Planes& out);

}  // namespace vistaloom
