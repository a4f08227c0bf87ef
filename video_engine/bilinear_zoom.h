#pragma once

#include "rgb_image.h"

namespace vistaloom {

// Bilinear resampling of `source` to scaled_width × scaled_height, computed
// only for the window of `width` × `height` pixels whose top-left corner is
// column `left`, row `top` of the scaled image. Each pixel depends only on
// its own position, the scaled size and the source, so a window equals the
// same rectangle cut from the whole resample. Samples are pixel-centre
// aligned; positions beyond the source edge repeat the edge pixel, and
// window pixels outside the scaled image extend it the same way.
RgbImage bilinear_resample_window(ImageView source, int scaled_width, int scaled_height,
                                  int left, int top, int width, int height);

// The whole bilinear resample of `source` to width × height.
inline RgbImage bilinear_resample(ImageView source, int width, int height) {
    return bilinear_resample_window(source, width, height, 0, 0, width, height);
}

}  // namespace vistaloom
