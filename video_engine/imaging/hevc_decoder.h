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

// Decodes `coded` with libde265, as libheif does (but without its
// deblocking and sample-adaptive offset where `loop_filters` is false), and
// hands its planes to `use` while they are held. Throws EngineError naming
// `path` when it cannot be decoded, or decodes to another size, depth or
// chroma format than `layout` announces.
void decode_hevc(const std::string& path, const HevcLayout& layout, const CodedHevc& coded, bool loop_filters,
                 const std::function<void(const HevcPlanes&)>& use);

// The most memory decode_hevc(…, coded, …) holds, in bytes: the decoder's
// copy of the coded data, its picture and what it keeps for each block.
std::uint64_t hevc_decode_cost(const HevcLayout& layout, const CodedHevc& coded);

}  // namespace vistaloom
