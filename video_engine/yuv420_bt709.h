#pragma once

#include <cstdint>

#include "rgb_image.h"

namespace vistaloom {

// The three planes of a 4:2:0 picture: luma at full size, each chroma plane
// at half width and half height.
struct Yuv420Planes {
    std::uint8_t* y = nullptr;
    std::uint8_t* cb = nullptr;
    std::uint8_t* cr = nullptr;
    int y_stride = 0;
    int cb_stride = 0;
    int cr_stride = 0;
};

// Converts full-range RGB to BT.709 limited-range YCbCr 4:2:0 (luma 16–235,
// chroma 16–240), each value within one level of the exact matrix. Chroma is
// taken from the mean of each 2 × 2 block. Width and height must be even.
void rgb_to_yuv420_bt709(ImageView rgb, const Yuv420Planes& out);

}  // namespace vistaloom
