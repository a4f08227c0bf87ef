// SPDX-License-Identifier: GPL-2.0-or-later
#include "thumbnail_decoder.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "file_bytes.h"
#include "lanczos_resample.h"

namespace vistaloom {

PixelSize thumbnail_size(PixelSize source, PixelSize bounds) {
    if (source.width <= bounds.width && source.height <= bounds.height) return source;
    const auto width = static_cast<std::int64_t>(source.width);
    const auto height = static_cast<std::int64_t>(source.height);
    // Full height unless the width would then exceed its bound.
    const std::int64_t width_at_full_height = bounds.height * width / height;
    const PixelSize fitted = width_at_full_height <= bounds.width
                                 ? PixelSize{static_cast<int>(width_at_full_height), bounds.height}
                                 : PixelSize{bounds.width, static_cast<int>(bounds.width * height / width)};
    return {std::max(fitted.width, 1), std::max(fitted.height, 1)};
}

RgbImage decode_thumbnail(const std::string& path, std::span<const std::uint8_t> file, int max_width,
                          int max_height) {
    const PixelSize bounds{max_width, max_height};
    // Seen small: a HEIC picture may be reduced from its planes.
    DecodedImage decoded = ImageFile(path, file).decode([&](PixelSize full) { return thumbnail_size(full, bounds); }, 2,
                                                        HeifReduction::planar);
    const PixelSize size = thumbnail_size(decoded.full, bounds);
    if (decoded.pixels.width() == size.width && decoded.pixels.height() == size.height) {
        return std::move(decoded.pixels);
    }
    return resample_lanczos(decoded.pixels.view(), size.width, size.height);
}

RgbImage decode_thumbnail(const std::string& path, int max_width, int max_height) {
    return decode_thumbnail(path, read_whole_file(path), max_width, max_height);
}

}  // namespace vistaloom
