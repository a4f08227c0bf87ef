// SPDX-License-Identifier: GPL-2.0-or-later
#include "exif_block.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include <vistaloom/engine_error.h>
#include "heif_decoder.h"

namespace vistaloom {
namespace {

using Bytes = std::span<const std::uint8_t>;

bool starts_with(Bytes bytes, std::string_view prefix) {
    return bytes.size() >= prefix.size() && std::memcmp(bytes.data(), prefix.data(), prefix.size()) == 0;
}

constexpr std::string_view kExifPrefix{"Exif\0\0", 6};

bool is_tiff_header(Bytes bytes) {
    return bytes.size() >= 8 &&
           (starts_with(bytes, {"II*\0", 4}) || starts_with(bytes, {"MM\0*", 4}));
}

// The block from its TIFF header on, past the "Exif\0\0" that JPEG's APP1
// segment (and some WebP and HEIF writers) put before it; empty without one.
Bytes tiff_structure(Bytes block) {
    if (starts_with(block, kExifPrefix)) block = block.subspan(kExifPrefix.size());
    return is_tiff_header(block) ? block : Bytes{};
}

// The APP1 segment that starts with "Exif\0\0", among the marker segments
// before the first scan.
Bytes jpeg_exif(Bytes file) {
    std::size_t at = 2;  // past the start-of-image marker
    while (at + 4 <= file.size()) {
        if (file[at] != 0xFF) return {};
        const std::uint8_t marker = file[at + 1];
        if (marker == 0xFF) {  // a fill byte before the marker
            ++at;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9) return {};  // the scan, or the end
        const std::size_t length = std::size_t{file[at + 2]} << 8 | file[at + 3];
        if (length < 2 || length > file.size() - at - 2) return {};
        const Bytes segment = file.subspan(at + 4, length - 2);
        if (marker == 0xE1 && starts_with(segment, kExifPrefix)) return tiff_structure(segment);
        at += 2 + length;
    }
    return {};
}

// The "EXIF" chunk among the RIFF chunks after "RIFF", the size and "WEBP".
Bytes webp_exif(Bytes file) {
    std::size_t at = 12;
    while (at + 8 <= file.size()) {
        const std::size_t size = std::size_t{file[at + 4]} | std::size_t{file[at + 5]} << 8 |
                                 std::size_t{file[at + 6]} << 16 | std::size_t{file[at + 7]} << 24;
        if (size > file.size() - at - 8) return {};
        if (starts_with(file.subspan(at), "EXIF")) return tiff_structure(file.subspan(at + 8, size));
        at += 8 + size + (size & 1);  // chunks are padded to an even length
    }
    return {};
}

std::vector<std::uint8_t> heif_exif(Bytes file) {
    try {
        return HeifImage("", file).exif(file.size());
    } catch (const EngineError&) {
        return {};  // a damaged file: its decoding will say so
    }
}

}  // namespace

ExifBlock::ExifBlock(std::span<const std::uint8_t> file) {
    if (starts_with(file, "\xFF\xD8")) {
        bytes_ = jpeg_exif(file);
    } else if (is_tiff_header(file)) {
        bytes_ = file;
    } else if (starts_with(file, "RIFF") && starts_with(file.subspan(std::min<std::size_t>(8, file.size())), "WEBP")) {
        bytes_ = webp_exif(file);
    } else if (is_heif(file)) {
        copied_ = heif_exif(file);
        bytes_ = tiff_structure(copied_);
    }
}

}  // namespace vistaloom
