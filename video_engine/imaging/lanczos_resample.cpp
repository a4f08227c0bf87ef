// SPDX-License-Identifier: GPL-2.0-or-later
#include "lanczos_resample.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include "lanczos_kernels.h"
#include "parallel.h"
#include "pixel_copy.h"

// Two separable passes per output row: a vertical pass over the source rows
// that feed it, then a horizontal pass of short dot products (see
// lanczos_kernels.h). Only rows and columns inside the window are ever
// computed, and source columns outside the window's reach are never read.

namespace vistaloom {
RgbImage resample_lanczos(ImageView source, int target_width, int target_height, CropRect window) {
    if (source.width <= 0 || source.height <= 0 || target_width <= 0 || target_height <= 0) {
        throw std::invalid_argument("cannot resample to or from an empty image");
    }
    if (window.x < 0 || window.y < 0 || window.width <= 0 || window.height <= 0 ||
        window.width > target_width - window.x || window.height > target_height - window.y) {
        throw std::invalid_argument("resample window lies outside the target image");
    }
    if (target_width == source.width && target_height == source.height) {
        return copy_pixels(source.crop(window.x, window.y, window.width, window.height));
    }

    const TapTable rows = make_taps(source.height, target_height, window.y, window.height);
    const TapTable columns = make_taps(source.width, target_width, window.x, window.width);
    // The source columns any output column of the window reads.
    const int first_column = columns.start.front();
    int end_column = 0;
    for (std::size_t o = 0; o < columns.start.size(); ++o) {
        end_column = std::max(end_column, columns.start[o] + columns.count[o]);
    }
    const int used_pixels = end_column - first_column;
    const int plane_length = used_pixels + columns.stride;

    const LanczosKernels& kernels = lanczos_kernels();
    RgbImage result(window.width, window.height);
    parallel_for(window.height, [&](int begin, int end) {
        auto acc = std::make_unique_for_overwrite<std::int32_t[]>(3 * used_pixels);
        auto planes = std::make_unique<std::int16_t[]>(3 * plane_length);  // zero padding
        std::int16_t* red = planes.get();
        std::int16_t* green = red + plane_length;
        std::int16_t* blue = green + plane_length;
        std::vector<const std::uint8_t*> taps(rows.stride);
        for (int y = begin; y < end; ++y) {
            for (int k = 0; k < rows.count[y]; ++k) {
                taps[k] = source.row(rows.start[y] + k) + 3 * first_column;
            }
            kernels.weigh_rows(taps.data(), rows.weights_of(y), rows.count[y], 3 * used_pixels, acc.get());
            to_planes(acc.get(), used_pixels, red, green, blue);
            kernels.weigh_columns(red, green, blue, columns, first_column, result.row(y));
        }
    }, 8);
    return result;
}

RgbImage resample_lanczos(ImageView source, int target_width, int target_height) {
    return resample_lanczos(source, target_width, target_height,
                            CropRect{0, 0, target_width, target_height});
}

}  // namespace vistaloom
