// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <span>

namespace vistaloom {

// Whether a JPEG stream runs to its end-of-image marker: the marker
// segments and the entropy-coded scans after each start-of-scan are walked
// until EOI. Decoders only warn about a missing end and fill the rest of
// the picture with grey, so a cut-off file has to be caught here.
bool jpeg_is_complete(std::span<const std::uint8_t> file);

// Whether a PNG stream's chunks are all present up to its IEND chunk.
bool png_is_complete(std::span<const std::uint8_t> file);

// Whether a BMP file holds all the pixel rows its header announces. Only
// checked where the size follows from the header (uncompressed rows, or a
// stated image size); other files are taken as complete.
bool bmp_is_complete(std::span<const std::uint8_t> file);

}  // namespace vistaloom
