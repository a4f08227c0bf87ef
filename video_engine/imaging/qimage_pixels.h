// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QImage>

#include <vistaloom/pixel_buffer.h>
#include <vistaloom/rgb_image.h>

namespace vistaloom {

// Packed 8-bit RGB from a picture Qt's readers decoded, whatever its format:
// grey and palette expanded, deeper samples reduced, alpha dropped with the
// stored colours kept. Premultiplied formats cannot give back the stored
// colour of transparent pixels; Qt's readers hand over straight alpha.
RgbImage to_rgb(const QImage& image);

// The same for 32-bit pixels (0xAARRGGBB words, as in QImage's RGB32 and
// ARGB32) that a reader decoded into `pixels`, width × height of them with
// no gaps between rows: packed within that buffer, which the image then
// owns, so a large photo never needs a second full-size copy.
RgbImage pack_rgb32_in_place(PixelBuffer pixels, int width, int height);

}  // namespace vistaloom
