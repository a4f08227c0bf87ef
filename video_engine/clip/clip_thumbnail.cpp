// SPDX-License-Identifier: GPL-2.0-or-later
#include <vistaloom/clip_thumbnail.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "clip_reader.h"

namespace vistaloom {
namespace {

// Makes still pictures of a clip: each call opens its own ClipReader, asks it for frames fitted
// within the given size and copies them into images that outlive the reader, whose errors pass to
// the caller.
RgbImage copy_of(const Frame& frame) {
    RgbImage picture(frame.width(), frame.height());
    const ImageView from = frame.view();
    for (int y = 0; y < from.height; ++y) std::copy_n(from.row(y), picture.stride(), picture.row(y));
    return picture;
}

}  // namespace

ClipThumbnail decode_clip_thumbnail(const std::string& path, int max_width, int max_height, double at) {
    ClipReader reader(path, {ClipPicture::Shape::within, max_width, max_height});
    return {copy_of(*reader.picture_at(at)), reader.info().seconds};
}

ClipFrames decode_clip_frames(const std::string& path, int count, int max_width, int max_height) {
    ClipReader reader(path, {ClipPicture::Shape::within, max_width, max_height});
    ClipFrames frames;
    frames.seconds = reader.info().seconds;
    // Each time is the middle of one of `count` equal parts: 4 pictures of 8 seconds fall at 1, 3,
    // 5 and 7. Rising times let the one reader decode forward.
    for (int k = 0; k < count; ++k)
        frames.pictures.push_back(copy_of(*reader.picture_at((k + 0.5) * frames.seconds / count)));
    return frames;
}

std::string clip_length_text(double seconds) {
    // Rounding before the split carries into minutes: 59.5 gives 1:00, not 0:60.
    const long whole = std::max(0L, std::lround(seconds));
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
    return text;
}

}  // namespace vistaloom
