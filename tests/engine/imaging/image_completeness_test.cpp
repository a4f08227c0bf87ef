// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "image_completeness.h"

namespace vistaloom {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Hand-made JPEG marker streams: only the structure matters to the walk.
const Bytes kSoi = {0xFF, 0xD8};
const Bytes kApp0 = {0xFF, 0xE0, 0x00, 0x06, 'J', 'F', 'I', 'F'};
const Bytes kSos = {0xFF, 0xDA, 0x00, 0x04, 0x01, 0x00};
// Entropy-coded data with a stuffed 0xFF 0x00 and a restart marker inside.
const Bytes kScan = {0x12, 0xFF, 0x00, 0x34, 0xFF, 0xD0, 0x56, 0xFF, 0xD7, 0x78};
const Bytes kDht = {0xFF, 0xC4, 0x00, 0x03, 0x00};
const Bytes kEoi = {0xFF, 0xD9};

TEST(JpegIsComplete, WalksSegmentsAndScansToTheEndMarker) {
    struct Case { const char* name; Bytes file; bool complete; };
    const std::vector<Case> cases = {
        {"baseline", join({kSoi, kApp0, kSos, kScan, kEoi}), true},
        {"progressive: tables between scans", join({kSoi, kSos, kScan, kDht, kSos, kScan, kEoi}), true},
        {"fill bytes before the end", join({kSoi, kSos, kScan, {0xFF, 0xFF}, kEoi}), true},
        {"data after the end", join({kSoi, kSos, kScan, kEoi, {0x00, 0x11, 0xFF}}), true},
        {"end marker missing", join({kSoi, kApp0, kSos, kScan}), false},
        {"cut inside the scan", join({kSoi, kSos, {0x12, 0xFF, 0x00}}), false},
        {"cut inside a segment", join({kSoi, {0xFF, 0xE0, 0x00, 0x10, 'J'}}), false},
        {"only the start", kSoi, false},
        {"no start marker", join({kApp0, kSos, kScan, kEoi}), false},
        {"restart marker at the very end", join({kSoi, kSos, kScan, {0xFF, 0xD3}}), false},
        {"end marker bytes inside a segment", join({kSoi, {0xFF, 0xFE, 0x00, 0x04, 0xFF, 0xD9}}), false},
    };
    for (const Case& c : cases) EXPECT_EQ(jpeg_is_complete(c.file), c.complete) << c.name;
}

Bytes png_chunk(const char* type, std::uint32_t length) {
    Bytes chunk(12 + length, 0);  // data and CRC stay zero: not checked here
    for (int i = 0; i < 4; ++i) {
        chunk[i] = static_cast<std::uint8_t>(length >> (24 - 8 * i));
        chunk[4 + i] = static_cast<std::uint8_t>(type[i]);
    }
    return chunk;
}

TEST(PngIsComplete, NeedsEveryChunkUpToTheEnd) {
    const Bytes signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const Bytes whole = join({signature, png_chunk("IHDR", 13), png_chunk("IDAT", 40), png_chunk("IEND", 0)});
    EXPECT_TRUE(png_is_complete(whole));
    EXPECT_TRUE(png_is_complete(join({whole, {1, 2, 3}})));
    EXPECT_FALSE(png_is_complete(Bytes(whole.begin(), whole.end() - 1)));
    EXPECT_FALSE(png_is_complete(Bytes(whole.begin(), whole.begin() + 40)));
    // A chunk claiming more data than the file holds.
    EXPECT_FALSE(png_is_complete(join({signature, png_chunk("IHDR", 13), {0xFF, 0xFF, 0xFF, 0xF0, 'I', 'D', 'A', 'T'}})));
}

Bytes bmp(std::int32_t width, std::int32_t height, std::uint16_t bits, std::uint32_t compression,
          std::uint32_t stated_size, std::size_t pixel_bytes) {
    Bytes file(54 + pixel_bytes, 0);
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) file[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    file[0] = 'B', file[1] = 'M';
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<std::uint32_t>(width));
    put32(22, static_cast<std::uint32_t>(height));
    file[28] = static_cast<std::uint8_t>(bits);
    put32(30, compression);
    put32(34, stated_size);
    return file;
}

TEST(BmpIsComplete, NeedsEveryRowTheHeaderAnnounces) {
    // 3 pixels of 24 bits: 9 bytes, padded to 12 per row.
    EXPECT_TRUE(bmp_is_complete(bmp(3, 2, 24, 0, 0, 24)));
    EXPECT_FALSE(bmp_is_complete(bmp(3, 2, 24, 0, 0, 23)));
    EXPECT_TRUE(bmp_is_complete(bmp(3, -2, 24, 0, 0, 24)));  // top-down rows
    EXPECT_FALSE(bmp_is_complete(bmp(3, -2, 24, 0, 0, 12)));
    EXPECT_TRUE(bmp_is_complete(bmp(5, 1, 1, 0, 0, 4)));     // 1 bit a pixel
    // Run-length data: judged by the stated size.
    EXPECT_TRUE(bmp_is_complete(bmp(100, 100, 8, 1, 30, 30)));
    EXPECT_FALSE(bmp_is_complete(bmp(100, 100, 8, 1, 30, 29)));
}

}  // namespace
}  // namespace vistaloom
