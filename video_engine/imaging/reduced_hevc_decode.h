// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <string>

#include <vistaloom/rgb_image.h>
#include "heif_layout.h"
#include "image_decoder.h"

namespace vistaloom {

// A HEIC picture decoded straight to a reduced RGB picture, for pictures
// seen small: each coded picture (a grid's tiles one at a time) is
// decoded to its planes, whose Y, Cb and Cr are summed over the squares of
// `factor` × `factor` pixels they cover; the squares' means are then made
// RGB with the picture's colour coding, as libheif makes its pixels, and
// turned as shown. Neither the whole picture's planes nor its RGB are
// ever held: a 12-megapixel grid of 512 × 512 tiles holds about 1 MB of
// decoder and 2.3 MB of sums where a full decode holds 73. Its pixels are
// within 2 levels of libheif's picture reduced alike (without the decoder's
// loop filters from a reduction by 8, a fraction of a level more).

// The largest reduction, a power of two from 2 to 512, that divides the
// picture (and, where chroma is subsampled, its tiles' sides by 2) exactly
// and keeps it at least `shown_at_least` as shown; 1 when none does.
int hevc_reduction(const HevcLayout& layout, PixelSize shown_at_least);

// The picture reduced by `factor` (from hevc_reduction), as shown, each
// coded picture decoded on `threads` of libde265's own (hevc_decoder.h).
// Throws EngineError naming `path` when a coded picture cannot be decoded.
RgbImage decode_reduced_hevc(const std::string& path, const HevcLayout& layout, int factor, int threads);

// The most memory decode_reduced_hevc holds at once, in bytes: the sums,
// the decoder of the largest tile, and the RGB picture and its turned copy.
std::uint64_t reduced_hevc_decode_cost(const HevcLayout& layout, int factor, int threads);

}  // namespace vistaloom
