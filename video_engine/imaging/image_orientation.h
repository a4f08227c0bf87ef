// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <vistaloom/rgb_image.h>

namespace vistaloom {

// How a stored pixel grid is turned to be seen upright: the eight values of
// the EXIF Orientation tag, named by what a viewer does to the stored grid.
enum class Orientation {
    upright = 1,
    mirror = 2,               // left and right swapped
    rotate_180 = 3,
    flip = 4,                 // top and bottom swapped
    transpose = 5,            // mirror, then turn 90° anticlockwise
    rotate_90_clockwise = 6,  // the usual portrait phone photo
    transverse = 7,           // mirror, then turn 90° clockwise
    rotate_90_anticlockwise = 8,
};

// Whether the upright picture has the stored grid's width as its height.
bool swaps_sides(Orientation orientation);

// The stored grid turned upright: `stored` itself when it already is,
// otherwise one new image.
RgbImage apply_orientation(RgbImage stored, Orientation orientation);

}  // namespace vistaloom
