// SPDX-License-Identifier: GPL-2.0-or-later
#include "image_orientation.h"

#include <algorithm>
#include <cstddef>

#include "parallel.h"

namespace vistaloom {
namespace {

// Where the upright pixel (x, y) lies in the stored grid, in bytes from its
// first pixel: origin + x × step_x + y × step_y.
struct Walk {
    std::ptrdiff_t origin;
    std::ptrdiff_t step_x;
    std::ptrdiff_t step_y;
};

Walk walk(Orientation orientation, const RgbImage& stored) {
    constexpr std::ptrdiff_t pixel = 3;
    const std::ptrdiff_t row = stored.stride();
    const std::ptrdiff_t right = pixel * (stored.width() - 1);
    const std::ptrdiff_t bottom = row * (stored.height() - 1);
    switch (orientation) {
    case Orientation::upright: break;
    case Orientation::mirror: return {right, -pixel, row};
    case Orientation::rotate_180: return {right + bottom, -pixel, -row};
    case Orientation::flip: return {bottom, pixel, -row};
    case Orientation::transpose: return {0, row, pixel};
    case Orientation::rotate_90_clockwise: return {bottom, -row, pixel};
    case Orientation::transverse: return {right + bottom, -row, -pixel};
    case Orientation::rotate_90_anticlockwise: return {right, row, -pixel};
    }
    return {0, pixel, row};
}

}  // namespace

bool swaps_sides(Orientation orientation) {
    return orientation == Orientation::transpose || orientation == Orientation::rotate_90_clockwise ||
           orientation == Orientation::transverse ||
           orientation == Orientation::rotate_90_anticlockwise;
}

RgbImage apply_orientation(RgbImage stored, Orientation orientation) {
    if (orientation == Orientation::upright || stored.empty()) return stored;
    const bool swap = swaps_sides(orientation);
    RgbImage upright(swap ? stored.height() : stored.width(), swap ? stored.width() : stored.height());
    const Walk w = walk(orientation, stored);
    const std::uint8_t* from = stored.data();

    // Square tiles, so that a turn reads the stored rows a cache-sized
    // stretch at a time instead of one byte triple per row.
    constexpr int kTile = 64;
    const int width = upright.width();
    const int height = upright.height();
    parallel_for((height + kTile - 1) / kTile, [&](int begin, int end) {
        for (int tile_y = begin * kTile; tile_y < std::min(end * kTile, height); tile_y += kTile) {
            for (int tile_x = 0; tile_x < width; tile_x += kTile) {
                for (int y = tile_y; y < std::min(tile_y + kTile, height); ++y) {
                    std::uint8_t* out = upright.row(y);
                    for (int x = tile_x; x < std::min(tile_x + kTile, width); ++x) {
                        const std::uint8_t* in = from + (w.origin + x * w.step_x + y * w.step_y);
                        out[3 * x] = in[0];
                        out[3 * x + 1] = in[1];
                        out[3 * x + 2] = in[2];
                    }
                }
            }
        }
    });
    return upright;
}

}  // namespace vistaloom
