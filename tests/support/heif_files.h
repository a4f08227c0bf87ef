// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QByteArray>
#include <QImage>

#include <cstdint>
#include <vector>

namespace vistaloom::test_support {

// A picture to put in a HEIF file: `bits` bits per sample (8, 10 or 12),
// red, green, blue (and alpha) interleaved, row after row.
struct HeifPicture {
    int width = 0;
    int height = 0;
    int bits = 8;
    bool alpha = false;
    std::vector<std::uint16_t> samples;
};

// `image`'s pixels at `bits` bits (each 8-bit level scaled and rounded),
// with its alpha channel when it has one.
HeifPicture heif_picture(const QImage& image, int bits = 8);

enum class HeifCodec { hevc, av1 };

struct HeifEncoding {
    HeifCodec codec = HeifCodec::hevc;
    // The EXIF-style orientation written as the file's irot and imir boxes:
    // the stored picture is shown turned that way.
    int orientation = 1;
    bool lossless = false;
    int quality = 92;  // lossy only: 0–100
    // A TIFF-structured EXIF block stored as the image's Exif item; none when empty.
    QByteArray exif = {};
    // A thumbnail of the picture, its long side this long, stored with the
    // same orientation; none when 0.
    int thumbnail_side = 0;
    // The thumbnail made from this picture instead (of the same shape), so
    // that a decode shows which of the two it took.
    const HeifPicture* thumbnail_picture = nullptr;
    // Stored as phones store a photo, a grid of square tiles this many
    // pixels on a side, each coded on its own (those of the last row and
    // column filled out with the picture's edge), behind one `grid` item;
    // one coded picture when 0. HEVC only; its tiles and thumbnail at least
    // 64 pixels on a side.
    int grid_tile = 0;
    // An nclx colour box, its matrix coefficients (ITU-T H.273) and range,
    // naming a coding the tiles are not coded in (libheif codes BT.601,
    // full range), so that a decode shows which it goes by: on each tile of
    // a grid, or on the grid alone. Grids only; none when negative.
    int colour_matrix = -1;
    bool colour_full_range = true;
    bool colour_on_grid = false;
};

// A whole HEIC (HEVC) or AVIF (AV1) file holding `picture` as its primary
// image, made with libheif's own encoders (a grid's boxes written here, as
// libheif 1.15 writes none). Throws std::runtime_error when the encoder
// refuses.
QByteArray encode_heif(const HeifPicture& picture, const HeifEncoding& encoding = {});

}  // namespace vistaloom::test_support
