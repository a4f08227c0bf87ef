// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <vistaloom/rgb_image.h>
#include "crop_rect.h"

namespace vistaloom {

// Larger blurs are done at this sigma: far beyond any picture's size, where
// a larger one hardly changes the result but would cost ever more passes.
inline constexpr double kMaxBlurSigma = 1000;

// Gaussian blur of standard deviation `sigma` pixels in both directions,
// computed at constant cost per pixel whatever the radius. sigma <= 0
// returns an unchanged copy; an infinite sigma throws std::invalid_argument.
RgbImage gaussian_blur(ImageView source, double sigma);

// Only the part of that blur inside `window` (which must lie inside the
// source), computed from the source pixels it depends on: the same pixels
// as blurring the whole image and cropping. Throws std::invalid_argument for
// a window outside the source.
RgbImage gaussian_blur(ImageView source, double sigma, CropRect window);

}  // namespace vistaloom
