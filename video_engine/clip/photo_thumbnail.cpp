// SPDX-License-Identifier: GPL-2.0-or-later
#include <vistaloom/photo_thumbnail.h>

#include "file_bytes.h"
#include "thumbnail_decoder.h"

namespace vistaloom {

PhotoThumbnail decode_photo_thumbnail(const std::string& path, int max_width, int max_height) {
    // Read rather than mapped: a photo cut short while the window reads it
    // is then a damaged file, not a fault of the program's memory.
    const std::vector<std::uint8_t> file = read_whole_file(path);
    PhotoThumbnail thumbnail{decode_thumbnail(path, file, max_width, max_height), {}};
    thumbnail.motion = check_moving_photo(path, file);
    return thumbnail;
}

}  // namespace vistaloom
