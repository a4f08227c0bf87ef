// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QByteArray>
#include <QSize>

#include <string_view>

namespace vistaloom::test_support {

// A TIFF-structured EXIF block as cameras write it: the first directory
// points to the Exif directory, which holds DateTimeOriginal with `date`
// as its text (cameras write "YYYY:MM:DD HH:MM:SS").
QByteArray exif_date_block(std::string_view date, bool little_endian = true);

// A camera's EXIF block: Make (`make`, left out when empty) in the first
// directory, DateTimeOriginal `date` (left out when empty) and
// OffsetTimeOriginal `offset` (left out when empty) in the Exif directory.
QByteArray camera_exif_block(std::string_view date, std::string_view offset = {},
                             std::string_view make = "TestCam");

// `jpeg` with `block` in an APP1 "Exif" segment right after its start marker.
QByteArray jpeg_with_exif(QByteArray jpeg, const QByteArray& block);

// A simple (lossy or lossless) WebP file of `size` pixels made an extended
// one, with `block` in an EXIF chunk after the picture, where libwebp's
// muxer puts it.
QByteArray webp_with_exif(const QByteArray& webp, QSize size, const QByteArray& block);

// A TIFF file whose first directory gains an Exif directory with
// DateTimeOriginal `date`; the picture stays readable.
QByteArray tiff_with_exif_date(const QByteArray& tiff, std::string_view date);

}  // namespace vistaloom::test_support
