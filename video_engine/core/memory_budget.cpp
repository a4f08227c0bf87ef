// SPDX-License-Identifier: GPL-2.0-or-later
#include "memory_budget.h"

#include <algorithm>

#include "platform.h"

namespace vistaloom {
namespace {

constexpr std::uint64_t MiB = std::uint64_t{1} << 20;

// A sixteenth of the memory, within these bounds: on a small machine the
// rest is the system's, the video's and other programs'; on a large one,
// more pictures in flight buy little. Memory that cannot be told (0) gets
// the least.
constexpr std::uint64_t kLeastBudget = 128 * MiB;
constexpr std::uint64_t kMostBudget = 256 * MiB;
constexpr std::uint64_t kMemoryShare = 16;

// A loader holds at least the photo's fitted canvas and the canvas it is
// laid on; what it holds beside them is its photo's own (MemoryGate).
constexpr int kLeastLoaderCanvases = 2;

// A frame maker holds its frame and a transition's two inputs, and the
// look-ahead two frames a maker waiting for the encoder.
constexpr int kMakerCanvases = 3;
constexpr int kLookaheadPerMaker = 2;
// Two makers keep the encoder fed on small machines; more than four only
// compete with its threads.
constexpr int kFewestMakers = 2;
constexpr int kMostMakers = 4;

// libx264 with four threads and the preset "ultrafast" holds about 25 of
// its 4:2:0 pictures: 77 MB measured at 1080 × 1920.
constexpr std::uint64_t kEncoderPictures = 25;

// The encoder's threads are fixed: its output depends on their number, and
// a video must not change with the machine that wrote it.
constexpr int kEncoderThreads = 4;

// A clip's decoder threads by frames, each holding a few of its own, and
// sizes them by the clip's frames within its own memory; here they get half
// the cores (the video's makers and the encoder need the other half), and
// frame threading gains little past eight.
constexpr int kMostDecoderThreads = 8;

// The player keeps a frame of its look-ahead per canvas; a dozen cover half
// a second of playing, and half the budget is theirs, as a video may be
// written while the player plays.
constexpr int kMostPlayerLookahead = 12;
constexpr std::uint64_t kPlayerShare = 2;

// Two loaders wherever memory allows them; beyond that, one for every two
// cores: a photo waiting for room in the budget holds its thread, so the
// other half stay free to run the kernels of the photos being fitted
// (measured on 50 photos of mixed sizes on 15 cores: loading in 3.3 s with
// seven loaders, 3.7 s with fifteen, 3.6 s with three).
constexpr int kUsualLoaders = 2;
constexpr int kCoresPerLoader = 2;

int fitting(std::uint64_t budget, std::uint64_t each) {
    return static_cast<int>(std::min<std::uint64_t>(budget / std::max<std::uint64_t>(each, 1), 1024));
}

}  // namespace

Machine this_machine() {
    static const Machine machine{platform::physical_memory_bytes(), platform::usable_cores()};
    return machine;
}

std::uint64_t budget_bytes(Machine machine) {
    return std::clamp(machine.memory_bytes / kMemoryShare, kLeastBudget, kMostBudget);
}

MemoryBudget::MemoryBudget(Machine machine, int canvas_width, int canvas_height)
    : bytes_(budget_bytes(machine)) {
    const int cores = std::max(1, machine.cores);
    const std::uint64_t pixels = static_cast<std::uint64_t>(std::max(1, canvas_width)) * std::max(1, canvas_height);
    const std::uint64_t canvas = 3 * pixels;
    // What the H.264 encoder holds of its own for the canvas: its pictures
    // in flight on its four threads, their references and its look-ahead.
    const std::uint64_t encoder_bytes = kEncoderPictures * (pixels + pixels / 2);

    const int affordable_loaders = std::max(1, fitting(loading_bytes(), kLeastLoaderCanvases * canvas));
    stages_.loaders = std::min(std::max(kUsualLoaders, cores / kCoresPerLoader), affordable_loaders);

    const std::uint64_t writing = loading_bytes() - std::min(encoder_bytes, loading_bytes());
    const int affordable_makers = fitting(writing, (kMakerCanvases + kLookaheadPerMaker) * canvas);
    stages_.frame_makers =
        std::max(1, std::min(std::clamp(cores, kFewestMakers, kMostMakers), affordable_makers));
    stages_.frame_lookahead = kLookaheadPerMaker * stages_.frame_makers;
    stages_.encoder_threads = kEncoderThreads;
    // Half the cores, two at least where there are two: a jump inside a clip
    // decodes every frame from its key frame on, one after another, and on
    // one thread the player catches up on a 4K clip at about half the speed.
    stages_.clip_decoder_threads = std::clamp(std::max(cores / 2, std::min(cores, 2)), 1, kMostDecoderThreads);
    stages_.player_lookahead =
        std::clamp(fitting(bytes_ / kPlayerShare, canvas), 1, kMostPlayerLookahead);
}

MemoryBudget MemoryBudget::here(int canvas_width, int canvas_height) {
    return MemoryBudget(this_machine(), canvas_width, canvas_height);
}

}  // namespace vistaloom
