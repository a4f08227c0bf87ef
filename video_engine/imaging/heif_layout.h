// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "image_orientation.h"

namespace vistaloom {

// One coded HEVC picture of a HEIF file: the NAL units a decoder is given,
// its parameter sets (from its hvcC box) first, then its slices.
struct CodedHevc {
    std::vector<std::span<const std::uint8_t>> nal_units;
    std::size_t coded_bytes = 0;  // of all its NAL units
    int width = 0;                // as its ispe box gives it
    int height = 0;
};

// How far a coded picture may reach past the picture it shows: it is coded
// in whole blocks (64 pixels in HEVC, 128 in AV1), so a little, never far.
inline constexpr int CODING_BLOCK_MARGIN = 256;

// How the coded samples are turned into colours, from an nclx colour box.
struct ColourCoding {
    int matrix = 2;  // ITU-T H.273 matrix coefficients; 2 is unspecified
    bool full_range = true;

    bool operator==(const ColourCoding&) const = default;
};

// The primary image of a HEIC file as its boxes lay it out, read here
// because libheif 1.15 tells neither a grid's tiles nor the transforms:
// one coded HEVC picture, or a grid of them, shown turned by its transforms.
struct HevcLayout {
    // The picture as coded, before it is turned: a single picture's size,
    // or the grid's output size (its tiles cut at the right and bottom).
    int width = 0;
    int height = 0;
    int columns = 1;
    int rows = 1;
    // Every tile is of one size (a single picture is its own tile).
    int tile_width = 0;
    int tile_height = 0;
    std::vector<CodedHevc> tiles;  // row after row
    Orientation orientation = Orientation::upright;
    // Samples' bits and chroma format (0 grey, 1 4:2:0, 2 4:2:2, 3 4:4:4)
    // as the decoder configurations give them, alike for every tile.
    int bits = 8;
    int chroma_format = 1;
    // The coded pictures' nclx colour box, alike for every tile; none when
    // they have none, and then each picture's own parameters tell. A grid's
    // own box is left aside, as libheif 1.15 makes each tile's colours by
    // the tile's coding.
    std::optional<ColourCoding> colour;
};

// The layout of `file`'s primary image when it is an HEVC picture or a
// grid of them in the common ways phones and libheif write them; none
// when it is of another kind (AV1, an overlay, a crop by its clean
// aperture, an essential property not read here, data in pieces or by
// reference) or its boxes disagree, so that it is decoded whole instead.
// Reads only the meta box and the NAL units' lengths; the spans point
// into `file`.
std::optional<HevcLayout> read_hevc_layout(std::span<const std::uint8_t> file);

}  // namespace vistaloom
