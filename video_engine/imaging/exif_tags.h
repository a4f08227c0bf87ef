// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vistaloom {

// The keys of one tag as exiv2 names them, such as
// {"Exif.Photo.DateTimeOriginal", "Exif.Image.DateTimeOriginal"}: the
// directories a writer may have put it in, the likeliest first.
using ExifKeys = std::initializer_list<const char*>;

// For each of `tags`, the text of the first of its keys that a TIFF-structured
// EXIF block holds as ASCII, up to its first NUL, as exiv2 reads it: the
// block decoded once for all of them. None for a tag the block lacks (or
// holds as another type), and for all of them when it cannot be read.
std::vector<std::optional<std::string>> exif_texts(std::span<const std::uint8_t> block,
                                                   std::initializer_list<ExifKeys> tags);

// The same for one tag.
std::optional<std::string> exif_text(std::span<const std::uint8_t> block, ExifKeys keys);

}  // namespace vistaloom
