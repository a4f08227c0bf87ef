// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace vistaloom {

// Where an image file keeps its EXIF metadata: the TIFF-structured block
// (from its "II*\0" or "MM\0*" header on) of a JPEG's APP1 segment, a
// WebP's EXIF chunk or a HEIF file's Exif item, or a TIFF file itself.
// Damaged or cut-off containers give an empty block, never an error.
class ExifBlock {
public:
    explicit ExifBlock(std::span<const std::uint8_t> file);

    // Not copied nor moved: the span may point into the object itself.
    ExifBlock(const ExifBlock&) = delete;
    ExifBlock& operator=(const ExifBlock&) = delete;

    // Empty when the file has none. Valid while the file's bytes and this
    // object live.
    std::span<const std::uint8_t> bytes() const { return bytes_; }

private:
    std::vector<std::uint8_t> copied_;  // a HEIF file's item, which libheif copies out
    std::span<const std::uint8_t> bytes_;
};

}  // namespace vistaloom
