// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>

#include "rgb_image.h"

namespace vistaloom {

// A small preview of the image file at `path`: the picture as the video uses
// it (upright; the same formats, limits and errors as the video's decoding)
// at the largest size within max_width × max_height with its aspect ratio,
// never enlarged, decoded at a reduced size where the format allows, so a
// large photo costs little. Throws EngineError naming the file and the reason.
RgbImage decode_thumbnail(const std::string& path, int max_width, int max_height);

}  // namespace vistaloom
