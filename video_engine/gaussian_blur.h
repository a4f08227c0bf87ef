#pragma once

#include "rgb_image.h"

namespace vistaloom {

// Gaussian blur of standard deviation `sigma` pixels in both directions,
// computed at constant cost per pixel whatever the radius. sigma <= 0
// returns an unchanged copy.
RgbImage gaussian_blur(ImageView source, double sigma);

}  // namespace vistaloom
