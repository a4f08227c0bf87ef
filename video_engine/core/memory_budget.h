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

// How many pictures each stage that holds them works on at once.
struct StageConcurrency {
    int loaders = 2;          // photos decoded and fitted at once
    int frame_makers = 2;     // video frames made at once
    int frame_lookahead = 4;  // distinct frames made ahead of the one the encoder takes
    int encoder_threads = 4;  // the H.264 encoder's threads
    int clip_decoder_threads = 1;  // the most threads one clip's decoder runs
    int player_lookahead = 12;     // frames the player makes ahead while playing
    friend bool operator==(const StageConcurrency&, const StageConcurrency&) = default;
};

// One budget of bytes for the pictures in flight, from the machine's memory,
// shared out to the stages by what one of their pictures costs on the
// canvas, and never more workers than cores. The pictures the video keeps
// (its fitted photos) are the video's own and lie outside the budget; the
// loading and the writing come one after the other, so each may use all of it,
// as may the reading of a camera roll, whose photos each hold what they
// cost to read (MemoryGate).
class MemoryBudget {
public:
    MemoryBudget(Machine machine, int canvas_width, int canvas_height);

    std::uint64_t bytes() const { return bytes_; }
    StageConcurrency stages() const { return stages_; }

    // The budget of this machine for a canvas.
    static MemoryBudget here(int canvas_width, int canvas_height);

private:
    std::uint64_t bytes_;
    StageConcurrency stages_;
};

}  // namespace vistaloom
