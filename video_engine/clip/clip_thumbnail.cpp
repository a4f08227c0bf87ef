// SPDX-License-Identifier: GPL-2.0-or-later
#include <vistaloom/clip_thumbnail.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "clip_reader.h"

namespace vistaloom {

ClipThumbnail decode_clip_thumbnail(const std::string& path, int max_width, int max_height) {
    ClipReader reader(path, {ClipPicture::Shape::within, max_width, max_height});
    const FramePtr first = reader.picture_at(0);
    ClipThumbnail thumbnail;
    thumbnail.picture = RgbImage(first->width(), first->height());
    const ImageView from = first->view();
    for (int y = 0; y < from.height; ++y)
        std::copy_n(from.row(y), thumbnail.picture.stride(), thumbnail.picture.row(y));
    thumbnail.seconds = reader.info().seconds;
    return thumbnail;
}

std::string clip_length_text(double seconds) {
    const long whole = std::max(0L, std::lround(seconds));
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
    return text;
}

}  // namespace vistaloom
