#pragma once

#include "rgb_image.h"

namespace vistaloom::testing_support {

// A deterministic picture with what photos have: smooth gradients, fine
// texture, hard edges and noise.
RgbImage photo_like(int width, int height);

}  // namespace vistaloom::testing_support
