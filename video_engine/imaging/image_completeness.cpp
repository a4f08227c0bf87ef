// SPDX-License-Identifier: GPL-2.0-or-later
#include "image_completeness.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace vistaloom {
namespace {

constexpr std::uint8_t kMarkerPrefix = 0xFF;
constexpr std::uint8_t kStartOfImage = 0xD8;
constexpr std::uint8_t kEndOfImage = 0xD9;
constexpr std::uint8_t kStartOfScan = 0xDA;

bool is_restart(std::uint8_t marker) { return marker >= 0xD0 && marker <= 0xD7; }

bool stands_alone(std::uint8_t marker) {
    return marker == kStartOfImage || marker == 0x01 || is_restart(marker);
}

// The position of the marker that ends the entropy-coded data starting at
// `at`: 0xFF followed by anything but a stuffed zero or a restart marker.
std::size_t end_of_scan(std::span<const std::uint8_t> file, std::size_t at) {
    while (at + 1 < file.size()) {
        if (file[at] == kMarkerPrefix && file[at + 1] != 0x00 && !is_restart(file[at + 1]) &&
            file[at + 1] != kMarkerPrefix) {
            return at;
        }
        ++at;
    }
    return file.size();
}

std::uint32_t big_endian32(std::span<const std::uint8_t> bytes) {
    return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 |
           std::uint32_t{bytes[2]} << 8 | bytes[3];
}

std::uint32_t little_endian32(std::span<const std::uint8_t> bytes) {
    return std::uint32_t{bytes[3]} << 24 | std::uint32_t{bytes[2]} << 16 |
           std::uint32_t{bytes[1]} << 8 | bytes[0];
}

}  // namespace

bool jpeg_is_complete(std::span<const std::uint8_t> file) {
    if (file.size() < 4 || file[0] != kMarkerPrefix || file[1] != kStartOfImage) return false;
    std::size_t at = 2;
    while (true) {
        // Decoders skip stray bytes between segments; so does this walk.
        while (at < file.size() && file[at] != kMarkerPrefix) ++at;
        while (at < file.size() && file[at] == kMarkerPrefix) ++at;  // fill bytes
        if (at >= file.size()) return false;
        const std::uint8_t marker = file[at++];
        if (marker == kEndOfImage) return true;
        if (stands_alone(marker)) continue;
        if (at + 2 > file.size()) return false;
        const std::size_t length = std::size_t{file[at]} << 8 | file[at + 1];
        if (length < 2 || at + length > file.size()) return false;
        at += length;
        if (marker == kStartOfScan) at = end_of_scan(file, at);
    }
}

bool png_is_complete(std::span<const std::uint8_t> file) {
    constexpr std::array<std::uint8_t, 8> signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (file.size() < signature.size() || !std::equal(signature.begin(), signature.end(), file.begin())) {
        return false;
    }
    std::size_t at = signature.size();
    // Each chunk: 4-byte length, 4-byte type, data, 4-byte CRC.
    while (at + 12 <= file.size()) {
        const std::size_t length = big_endian32(file.subspan(at, 4));
        const auto type = file.subspan(at + 4, 4);
        if (length > file.size() - at - 12) return false;
        if (type[0] == 'I' && type[1] == 'E' && type[2] == 'N' && type[3] == 'D') return true;
        at += 12 + length;
    }
    return false;
}

bool bmp_is_complete(std::span<const std::uint8_t> file) {
    constexpr std::size_t kFileHeader = 14;
    if (file.size() < kFileHeader + 4) return false;
    const std::uint32_t pixels_at = little_endian32(file.subspan(10, 4));
    const std::uint32_t info_size = little_endian32(file.subspan(kFileHeader, 4));
    if (info_size < 40) return true;  // the old OS/2 header: not checked
    if (file.size() < kFileHeader + 40) return false;
    const auto info = file.subspan(kFileHeader, 40);
    const auto width = static_cast<std::int32_t>(little_endian32(info.subspan(4, 4)));
    const auto height = static_cast<std::int32_t>(little_endian32(info.subspan(8, 4)));
    const std::uint32_t bits = std::uint32_t{info[14]} | std::uint32_t{info[15]} << 8;
    const std::uint32_t compression = little_endian32(info.subspan(16, 4));
    const std::uint32_t stated_size = little_endian32(info.subspan(20, 4));

    constexpr std::uint32_t kRgb = 0, kBitfields = 3, kAlphaBitfields = 6;
    std::uint64_t data_size = stated_size;
    if (compression == kRgb || compression == kBitfields || compression == kAlphaBitfields) {
        // Rows are padded to whole 32-bit words.
        const std::uint64_t row = (std::uint64_t(std::max(width, 0)) * bits + 31) / 32 * 4;
        const std::int64_t rows = height < 0 ? -std::int64_t{height} : height;
        data_size = row * static_cast<std::uint64_t>(rows);
    }
    return std::uint64_t{pixels_at} + data_size <= file.size();
}

}  // namespace vistaloom
