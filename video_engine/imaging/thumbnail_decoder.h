// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>

#include <vistaloom/rgb_image.h>
#include <vistaloom/thumbnails.h>
#include "image_decoder.h"

namespace vistaloom {

// Decoding of thumbnails: see decode_thumbnail in <vistaloom/thumbnails.h>.

// The largest size within `bounds` with the aspect ratio of `source`
// (sides truncated), never enlarged and never below one pixel.
PixelSize thumbnail_size(PixelSize source, PixelSize bounds);

}  // namespace vistaloom
