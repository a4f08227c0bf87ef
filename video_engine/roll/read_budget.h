// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>

#include "image_decoder.h"
#include "memory_budget.h"
#include "memory_gate.h"

namespace vistaloom {

// The decode a roll's photo is judged from: reduced as far as its decoder
// can while it stays as large as judged (shot_picture.h), a JPEG by its
// scaled DCT, a HEIF file to a thumbnail it holds.
inline constexpr int kJudgedDecodeMargin = 1;
SizeNeed judged_decode_need();

// What reading one photo of a roll holds at its peak, in bytes: its file
// (mapped, and every byte of it read for the hash that tells byte copies),
// its judged decode on `decoder_threads` (ImageFile::decode_cost) and the
// judging after it.
std::uint64_t photo_read_cost(const ImageFile& image, std::size_t file_size, int decoder_threads = 1);

// The camera roll's readers within the one memory budget: at most one a
// core the process may use, each holding what its file costs to read, all
// of them together at most the whole budget.
struct ReadBudget {
    ReadBudget(Machine machine, std::size_t files);

    // The threads of its own a decoder may run for a read that costs
    // `cost`: as many as the readers whose share of the budget it holds
    // (a HEIC of one 12-megapixel picture three on 15 cores, any photo
    // one on two), so that the cores of the readers it keeps waiting
    // decode it.
    int decoder_threads(std::uint64_t cost) const;

    int readers;
    std::uint64_t bytes;
    // What reading one clip holds at its peak: its decoder's frames for a
    // phone's 4K clip, with as many decoder threads as the machine gives a
    // clip, until the first frame comes out.
    std::uint64_t clip_cost;
    MemoryGate gate;
};

}  // namespace vistaloom
