// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <vector>

#include <vistaloom/camera_roll.h>

namespace vistaloom {

// A shot as read, with what only the grouping needs.
struct ShotReading {
    RollShot shot;
    std::uint64_t picture_hash = 0;  // of the reduced picture (shot_picture.h)
    std::uint64_t file_hash = 0;     // of the file's bytes, with its size: a byte copy has both
    std::uintmax_t file_size = 0;
    bool screenshot = false;
};

// Shots of one burst follow each other at most this many seconds apart.
inline constexpr std::int64_t kBurstGapSeconds = 10;
// Two pictures look alike when their difference hashes differ in at most
// this many of 64 bits.
inline constexpr int kAlikeBits = 12;
// A photo is badly blurred under this share of the roll's median sharpness.
inline constexpr double kBlurredShare = 0.2;

// Puts the shots in shooting order (by name at the same second), numbers
// their moments, scores them and marks the rejects: screenshots, photos far
// blurrier than the roll's median, and in each moment every shot but its best.
std::vector<RollShot> group_into_moments(std::vector<ShotReading> readings);

}  // namespace vistaloom
