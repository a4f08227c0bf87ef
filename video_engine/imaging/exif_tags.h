// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>

namespace vistaloom {

// The text of the first of the ASCII tags `keys` (exiv2's names, such as
// "Exif.Photo.DateTimeOriginal") that a TIFF-structured EXIF block holds,
// up to its first NUL, as exiv2 reads it. None when the block cannot be
// read or holds none of them.
std::optional<std::string> exif_text(std::span<const std::uint8_t> block, std::initializer_list<const char*> keys);

}  // namespace vistaloom
