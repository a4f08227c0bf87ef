// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>

#include "moving_photo.h"
#include "rgb_image.h"

namespace vistaloom {

// A photo's row in a list: its thumbnail and its motion, from one reading
// of its file.
struct PhotoThumbnail {
    RgbImage picture;    // as decode_thumbnail gives it
    MovingPhoto motion;  // as check_moving_photo gives it
};

// Throws EngineError naming the file and the reason, as decode_thumbnail.
PhotoThumbnail decode_photo_thumbnail(const std::string& path, int max_width, int max_height);

}  // namespace vistaloom
