// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>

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

}  // namespace vistaloom
