// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>
#include <vector>

#include "rgb_image.h"

namespace vistaloom {

// A clip's row in a list: its first frame (or the one at its in point),
// upright, and its length.
struct ClipThumbnail {
    RgbImage picture;  // within the asked size, with the clip's aspect ratio
    double seconds = 0;  // its own length, before any cut at MAX_CLIP_SECONDS
};

// Decodes the clip at `path` (the video's clip formats, limits and errors)
// into its upright frame shown at `at` seconds of its own time (its first
// by default) at the largest size within max_width × max_height. Throws
// EngineError naming the file and the reason.
ClipThumbnail decode_clip_thumbnail(const std::string& path, int max_width, int max_height, double at = 0);

// The clip's frames across its whole length, as a strip of them shows it:
// `count` pictures within max_width × max_height, the k-th the frame shown
// at the middle of the k-th of `count` equal parts, each found by seeking.
// Throws as decode_clip_thumbnail does.
struct ClipFrames {
    std::vector<RgbImage> pictures;
    double seconds = 0;  // the clip's own length
};
ClipFrames decode_clip_frames(const std::string& path, int count, int max_width, int max_height);

// A length as a phone shows it: "0:07", "1:05", rounded to the second.
std::string clip_length_text(double seconds);

}  // namespace vistaloom
