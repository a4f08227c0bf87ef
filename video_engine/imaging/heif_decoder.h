// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <vistaloom/rgb_image.h>
#include "heif_layout.h"
#include "heif_ptr.h"
#include "image_decoder.h"

namespace vistaloom {

// Whether a file starting with `bytes` is a HEIF file (HEIC, AVIF or another
// HEIF brand): an ISO media file whose brands libheif recognises.
bool is_heif(std::span<const std::uint8_t> bytes);

// The primary image of a HEIF file, HEVC-coded (HEIC) or AV1-coded (AVIF),
// read through libheif. Opening reads only the file's structure, so the
// size can be checked before any pixel is decoded.
class HeifImage {
public:
    // Reads the structure of the file held in `bytes`, which must outlive
    // the object. Throws EngineError naming `path` when the file is damaged,
    // cut off or holds no image.
    HeifImage(const std::string& path, std::span<const std::uint8_t> bytes);

    // The size of the picture as shown: its rotation transform applied.
    int width() const;
    int height() const;

    // The picture as shown (rotation and mirror transforms applied) in 8-bit
    // RGB: 10- and 12-bit samples rounded to 8 bits, alpha dropped with the
    // stored colours kept. Throws EngineError when the coded data cannot be
    // decoded.
    RgbImage decode() const;

    // The smallest of the primary image's thumbnails whose long side is at
    // least `min_long_side`, decoded as decode() does; none when there is
    // no such thumbnail, it is not shown in the primary image's shape (one
    // stored without the primary's turn), or it cannot be decoded.
    std::optional<RgbImage> decode_thumbnail(int min_long_side) const;
    // Whether there is such a thumbnail.
    bool has_thumbnail(int min_long_side) const;

    // The most memory decode() holds at once, in bytes: libheif's planes,
    // its RGB picture and the copy of it returned.
    std::uint64_t decode_cost() const;
    // The same for decode_thumbnail(min_long_side); decode_cost() when there
    // is no such thumbnail, as the picture is then decoded whole.
    std::uint64_t thumbnail_decode_cost(int min_long_side) const;

    // The reduction decode_reduced() decodes the picture by to keep it at
    // least `shown_at_least` as shown: a power of two from 2 where the
    // picture is HEVC-coded and laid out as read here (heif_layout.h);
    // 1 where it is not, or no reduction keeps it that large.
    int reduction(PixelSize shown_at_least) const;
    // The picture as shown, reduced by `factor` (from reduction()) while it
    // is decoded (reduced_hevc_decode.h), on `threads` of the decoder's
    // own. Throws EngineError when the coded data cannot be decoded.
    RgbImage decode_reduced(int factor, int threads) const;
    // The most memory decode_reduced(factor, threads) holds at once, in bytes.
    std::uint64_t reduced_decode_cost(int factor, int threads) const;

    // The primary image's Exif item from its TIFF header on (the item's
    // leading offset to that header skipped). Empty when there is none, it
    // cannot be read, or it is larger than `max_size` bytes.
    std::vector<std::uint8_t> exif(std::size_t max_size) const;

private:
    // The thumbnail decode_thumbnail(min_long_side) decodes, if any.
    HeifPtr<heif_image_handle> thumbnail(int min_long_side) const;
    // The primary image's layout as its boxes tell it, where libheif shows
    // it alike; read on first asking, as only a reduced decode needs it and
    // most readers (the Exif block, a whole decode, a thumbnail) never do.
    const std::optional<HevcLayout>& layout() const;

    std::string path_;
    std::span<const std::uint8_t> bytes_;
    HeifPtr<heif_context> context_;
    HeifPtr<heif_image_handle> handle_;
    mutable std::optional<std::optional<HevcLayout>> layout_;
};

}  // namespace vistaloom
