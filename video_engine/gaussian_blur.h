#pragma once

#include "rgb_image.h"

namespace vistaloom {

// Larger blurs are done at this sigma: far beyond any picture's size, where
// a larger one hardly changes the result but would cost ever more passes.
inline constexpr double kMaxBlurSigma = 1000;

// Gaussian blur of standard deviation `sigma` pixels in both directions,
// computed at constant cost per pixel whatever the radius. sigma <= 0
// returns an unchanged copy; an infinite sigma throws std::invalid_argument.
RgbImage gaussian_blur(ImageView source, double sigma);

}  // namespace vistaloom
