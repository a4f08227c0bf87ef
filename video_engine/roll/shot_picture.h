// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>

#include <vistaloom/rgb_image.h>

namespace vistaloom {

// The long side a shot is judged at: every photo of a roll is reduced to
// it, so their sharpness compares.
inline constexpr int kJudgedSide = 320;

// What the reduced picture of a shot tells.
struct PictureFeatures {
    double sharpness = 0;      // variance of the grey picture's 4-neighbour Laplacian
    double clipped_share = 0;  // pixels whose grey is at most 8 or at least 247
    double flat_share = 0;     // pixels in the picture's eight commonest colours
    std::uint64_t hash = 0;    // difference hash: 8 rows of 8 "brighter to the right" bits
};

PictureFeatures picture_features(ImageView picture);

// How many of the 64 bits of two difference hashes differ.
int hash_distance(std::uint64_t a, std::uint64_t b);

// Whether width × height is the size of a screen: a phone's (its short side
// one that phones have, at least 1.7 times as long) or a computer's.
bool has_screen_shape(int width, int height);

}  // namespace vistaloom
