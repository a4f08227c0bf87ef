// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>

namespace vistaloom {

// What a machine offers the engine: its memory and the threads it may run
// at once (those the process is allowed, not all the machine has).
struct Machine {
    std::uint64_t memory_bytes = 0;
    int cores = 1;
};

// This machine, read once.
Machine this_machine();

// The one budget of bytes for the pictures in flight on `machine`: a
// sixteenth of its memory, 128 to 256 MiB.
std::uint64_t budget_bytes(Machine machine);

// The most bytes of freed pixel buffers kept for their next request of the
// same size (allocate_pixels): part of every budget, whatever the stage.
inline constexpr std::uint64_t kRecycledPixelBytes = std::uint64_t{48} << 20;

// How many pictures each stage that holds them works on at once.
struct StageConcurrency {
    int loaders = 2;          // photos decoded and fitted at once, at most
    int frame_makers = 2;     // video frames made at once
    int frame_lookahead = 4;  // distinct frames made ahead of the one the encoder takes
    int encoder_threads = 4;  // the H.264 encoder's threads
    int clip_decoder_threads = 1;  // the most threads one clip's decoder runs
    int player_lookahead = 12;     // frames the player makes ahead while playing
    friend bool operator==(const StageConcurrency&, const StageConcurrency&) = default;
};

// One budget of bytes for the pictures in flight, from the machine's memory,
// shared out to the stages by what their pictures really cost, and never
// more workers than cores. The freed buffers kept for reuse take their
// share of it first. The pictures the video keeps (its fitted photos) are
// the video's own and lie outside the budget; the loading and the writing
// come one after the other, so each may use all of it, as may the reading
// of a camera roll. The loaders, one for every two cores, each hold what their photo
// costs to decode and fit, by its size, from one MemoryGate of
// loading_bytes(), so that a large photo waits for room and small ones load
// many at once. The writing holds the encoder's own pictures and, for each
// frame maker, the canvases it works on and those it has made ahead.
class MemoryBudget {
public:
    MemoryBudget(Machine machine, int canvas_width, int canvas_height);

    std::uint64_t bytes() const { return bytes_; }
    StageConcurrency stages() const { return stages_; }
    // What the photos being loaded share: the budget beside the freed
    // buffers kept for reuse.
    std::uint64_t loading_bytes() const { return bytes_ - kRecycledPixelBytes; }

    // The budget of this machine for a canvas.
    static MemoryBudget here(int canvas_width, int canvas_height);

private:
    std::uint64_t bytes_;
    StageConcurrency stages_;
};

}  // namespace vistaloom
