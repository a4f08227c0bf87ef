// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <vistaloom/rgb_image.h>
#include "crop_rect.h"

namespace vistaloom {

// Resamples `source` to target_width × target_height with the three-lobe
// Lanczos filter (pixel centres aligned, widened by the reduction factor when
// reducing, edge pixels repeated) and returns only the part of that
// target-size image inside `window`, so a crop of a huge enlargement costs
// no more than the crop. The result equals resizing in full and cropping.
// A size equal to the source's returns the pixels unchanged. Throws
// std::invalid_argument for an empty source or target, or a window outside
// the target.
RgbImage resample_lanczos(ImageView source, int target_width, int target_height, CropRect window);

// The whole target_width × target_height image.
RgbImage resample_lanczos(ImageView source, int target_width, int target_height);

}  // namespace vistaloom
