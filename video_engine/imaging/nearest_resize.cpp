// SPDX-License-Identifier: GPL-2.0-or-later
#include "nearest_resize.h"

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "parallel.h"

namespace vistaloom {
namespace {

// The source index under the centre of each target position:
// floor((i + ½) · source / target), in exact integer arithmetic.
std::vector<int> centre_samples(int source_size, int target_size) {
    std::vector<int> samples(target_size);
    for (int i = 0; i < target_size; ++i) {
        samples[i] = static_cast<int>((2 * static_cast<std::int64_t>(i) + 1) * source_size /
                                      (2 * static_cast<std::int64_t>(target_size)));
    }
    return samples;
}

}  // namespace

RgbImage resize_nearest(ImageView source, int target_width, int target_height) {
    if (source.width <= 0 || source.height <= 0 || target_width <= 0 || target_height <= 0) {
        throw std::invalid_argument("cannot resize to or from an empty image");
    }
    const std::vector<int> rows = centre_samples(source.height, target_height);
    std::vector<int> columns = centre_samples(source.width, target_width);
    for (int& column : columns) column *= 3;

    RgbImage result(target_width, target_height);
    parallel_for(target_height, [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            std::uint8_t* out = result.row(y);
            // Rows that sample the same source row are equal: copy the previous one.
            if (y > begin && rows[y] == rows[y - 1]) {
                std::memcpy(out, result.row(y - 1), static_cast<std::size_t>(result.stride()));
                continue;
            }
            const std::uint8_t* in = source.row(rows[y]);
            for (int x = 0; x < target_width; ++x) {
                const std::uint8_t* pixel = in + columns[x];
                out[3 * x] = pixel[0];
                out[3 * x + 1] = pixel[1];
                out[3 * x + 2] = pixel[2];
            }
        }
    });
    return result;
}

}  // namespace vistaloom
