// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

namespace vistaloom {

// A rectangle of pixels: top-left corner (x, y), `width` × `height`.
struct CropRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

}  // namespace vistaloom
