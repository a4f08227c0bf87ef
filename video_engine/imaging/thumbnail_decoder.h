// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include <vistaloom/rgb_image.h>
#include <vistaloom/thumbnails.h>
#include "image_decoder.h"

namespace vistaloom {

// Decoding of thumbnails: see decode_thumbnail in <vistaloom/thumbnails.h>.

// The same from `file`, the bytes of the whole file at `path`.
RgbImage decode_thumbnail(const std::string& path, std::span<const std::uint8_t> file, int max_width,
                          int max_height);

// The largest size within `bounds` with the aspect ratio of `source`
// (sides truncated), never enlarged and never below one pixel.
PixelSize thumbnail_size(PixelSize source, PixelSize bounds);

}  // namespace vistaloom
