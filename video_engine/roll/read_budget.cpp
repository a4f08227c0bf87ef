// SPDX-License-Identifier: GPL-2.0-or-later
#include "read_budget.h"

#include <algorithm>

#include <vistaloom/camera_roll.h>
#include "shot_picture.h"
#include "thumbnail_decoder.h"

namespace vistaloom {
namespace {

constexpr std::uint64_t MiB = std::uint64_t{1} << 20;

// A picture's rows of blocks decoded at once: more are seldom ready.
constexpr int kMostDecoderThreads = 16;

// The judging of a decoded photo: the picture reduced to the faces' size,
// the face detector's image pyramid and features over it, and the
// resampling's bands between the sizes.
constexpr std::uint64_t kJudgingBytes = 4 * MiB;

// A clip's decoder holds a few frames of its own and two for each of its
// frame threads before the first comes out: measured at 72 MB with one
// thread and 200 MB with seven for a 4K HEVC clip, of 12.4 MB frames.
constexpr std::uint64_t kClipFrameBytes = 3840 * 2160 * 3 / 2;
constexpr std::uint64_t kClipFixedFrames = 4;
constexpr std::uint64_t kClipFramesPerThread = 2;

std::uint64_t clip_cost(Machine machine) {
    // The decoder's threads come from the machine's budget, whatever the
    // size of the picture asked for.
    const auto threads = static_cast<std::uint64_t>(
        MemoryBudget(machine, ROLL_PICTURE_SIDE, ROLL_PICTURE_SIDE).stages().clip_decoder_threads);
    return kClipFrameBytes * (kClipFixedFrames + kClipFramesPerThread * threads);
}

}  // namespace

SizeNeed judged_decode_need() {
    return [](PixelSize full) { return thumbnail_size(full, {kJudgedSide, kJudgedSide}); };
}

std::uint64_t photo_read_cost(const ImageFile& image, std::size_t file_size, int decoder_threads) {
    return file_size +
           image.decode_cost(judged_decode_need(), kJudgedDecodeMargin, HeifReduction::planar, decoder_threads) +
           kJudgingBytes;
}

ReadBudget::ReadBudget(Machine machine, std::size_t files)
    : readers(static_cast<int>(std::clamp<std::size_t>(files, 1, static_cast<std::size_t>(std::max(1, machine.cores))))),
      bytes(budget_bytes(machine)),
      clip_cost(vistaloom::clip_cost(machine)),
      gate(bytes) {}

int ReadBudget::decoder_threads(std::uint64_t cost) const {
    const std::uint64_t share = std::max<std::uint64_t>(1, bytes / static_cast<std::uint64_t>(readers));
    return static_cast<int>(std::clamp<std::uint64_t>((cost + share - 1) / share, 1,
                                                      static_cast<std::uint64_t>(std::min(readers, kMostDecoderThreads))));
}

}  // namespace vistaloom
