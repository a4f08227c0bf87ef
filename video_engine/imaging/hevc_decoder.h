// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "heif_layout.h"

namespace vistaloom {

// The planes of one decoded HEVC picture while the decoder holds them:
// samples of more than 8 bits in 16-bit words, rows `strides` bytes apart.
struct HevcPlanes {
    int width = 0;  // the picture's luma samples, cut to its conformance window
    int height = 0;
    int bits = 8;
    int chroma_format = 1;  // 0 grey, 1 4:2:0, 2 4:2:2, 3 4:4:4
    std::array<const std::uint8_t*, 3> planes{};
    std::array<int, 3> strides{};
    ColourCoding coding;  // as the picture's own parameters give it
};

// How a picture is decoded.
struct HevcDecoding {
    // The decoder's deblocking and sample-adaptive offset, which a picture
    // much reduced does without.
    bool loop_filters = true;
    // libde265's own threads, which decode a picture's rows of blocks at
    // once where it is coded for that (as x265 codes by default); 1: on the
    // calling thread alone.
    int threads = 1;
};

// Decodes `coded` with libde265, as libheif does, and hands its planes to
// `use` while they are held. Throws EngineError naming `path` when it
// cannot be decoded, or decodes to another size, depth or chroma format
// than `layout` announces, or its threads cannot be started.
void decode_hevc(const std::string& path, const HevcLayout& layout, const CodedHevc& coded, HevcDecoding how,
                 const std::function<void(const HevcPlanes&)>& use);

// The most memory decode_hevc(…, coded, how, …) holds, in bytes: the
// decoder's copy of the coded data, its picture (and the copy its
// sample-adaptive offset filters from), what it keeps for each block, and
// its threads' tasks.
std::uint64_t hevc_decode_cost(const HevcLayout& layout, const CodedHevc& coded, HevcDecoding how);

}  // namespace vistaloom
