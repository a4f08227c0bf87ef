// SPDX-License-Identifier: GPL-2.0-or-later
#include "pixel_copy.h"

#include <cstring>

#include "parallel.h"

namespace vistaloom {

void paste_pixels(ImageView picture, RgbImage& canvas, int x, int y) {
    const std::size_t row_bytes = 3 * static_cast<std::size_t>(picture.width);
    parallel_for(picture.height, [&](int begin, int end) {
        for (int row = begin; row < end; ++row) {
            std::memcpy(canvas.row(y + row) + 3 * static_cast<std::ptrdiff_t>(x),
                        picture.row(row), row_bytes);
        }
    });
}

RgbImage copy_pixels(ImageView source) {
    RgbImage copy(source.width, source.height);
    paste_pixels(source, copy, 0, 0);
    return copy;
}

}  // namespace vistaloom
