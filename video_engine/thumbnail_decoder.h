#pragma once

#include <string>

#include "image_decoder.h"
#include "rgb_image.h"

namespace vistaloom {

// The largest size within `bounds` with the aspect ratio of `source`
// (sides truncated), never enlarged and never below one pixel.
PixelSize thumbnail_size(PixelSize source, PixelSize bounds);

// A small preview of the image file at `path`: the picture as the video uses
// it (upright, same formats and errors as decode_image) at thumbnail_size
// within max_width × max_height, decoded at a reduced size where the format
// allows, so a large photo costs little. Throws EngineError naming the file
// and the reason.
RgbImage decode_thumbnail(const std::string& path, int max_width, int max_height);

}  // namespace vistaloom
