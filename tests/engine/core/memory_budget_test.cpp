// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "memory_budget.h"

namespace vistaloom {
namespace {

constexpr std::uint64_t GiB = std::uint64_t{1} << 30;
constexpr std::uint64_t MiB = std::uint64_t{1} << 20;

struct MachineCase {
    std::uint64_t memory;
    int cores;
    int canvas_width;
    int canvas_height;
    std::uint64_t budget;
    StageConcurrency stages;
};

// Cores × memory × canvas → the budget and each stage's workers. A loader
// for every two cores (two at least) while the budget beside the recycled
// buffers holds two canvases for each; two to four frame makers while the
// budget beside the recycled buffers and the encoder's own pictures holds
// five canvases for each; the encoder's four threads whatever the machine;
// half the cores for a clip's decoder, two at least where there are two; a
// dozen frames of the player's look-ahead while half the budget holds them.
TEST(MemoryBudget, SharesOneBudgetOutToTheStages) {
    const MachineCase machines[] = {
        {16 * GiB, 2, 1080, 1920, 256 * MiB, {2, 2, 4, 4, 2, 12}},
        {16 * GiB, 1, 1080, 1920, 256 * MiB, {2, 2, 4, 4, 1, 12}},
        {16 * GiB, 4, 1080, 1920, 256 * MiB, {2, 4, 8, 4, 2, 12}},
        {16 * GiB, 8, 1080, 1920, 256 * MiB, {4, 4, 8, 4, 4, 12}},
        {24 * GiB, 15, 1080, 1920, 256 * MiB, {7, 4, 8, 4, 7, 12}},
        {64 * GiB, 16, 1080, 1920, 256 * MiB, {8, 4, 8, 4, 8, 12}},
        // A clip's decoder never gets more than eight threads.
        {64 * GiB, 32, 1080, 1920, 256 * MiB, {16, 4, 8, 4, 8, 12}},
        {16 * GiB, 16, 1080, 1080, 256 * MiB, {8, 4, 8, 4, 8, 12}},
        {16 * GiB, 16, 1920, 1080, 256 * MiB, {8, 4, 8, 4, 8, 12}},
        // A sixteenth of the memory, at least 128 MiB.
        {3 * GiB, 2, 1080, 1920, 192 * MiB, {2, 2, 4, 4, 2, 12}},
        // The least budget: beside the recycled buffers it holds two canvases
        // for six loaders, beside them and the encoder's pictures one maker;
        // the player's half holds ten frames.
        {2 * GiB, 16, 1080, 1920, 128 * MiB, {6, 1, 2, 4, 8, 10}},
        {1 * GiB, 1, 1080, 1920, 128 * MiB, {2, 1, 2, 4, 1, 10}},
        // Memory that cannot be told gets the least budget.
        {0, 4, 1080, 1920, 128 * MiB, {2, 1, 2, 4, 2, 10}},
        // Frames so large that the budget holds few: one of each at least.
        {1 * GiB, 16, 7680, 4320, 128 * MiB, {1, 1, 2, 4, 8, 1}},
    };
    for (const MachineCase& machine : machines) {
        const MemoryBudget budget({machine.memory, machine.cores}, machine.canvas_width,
                                  machine.canvas_height);
        SCOPED_TRACE(testing::Message() << machine.memory / MiB << " MiB, " << machine.cores
                                        << " cores, " << machine.canvas_width << " x "
                                        << machine.canvas_height);
        EXPECT_EQ(budget.bytes(), machine.budget);
        const StageConcurrency stages = budget.stages();
        EXPECT_EQ(stages.loaders, machine.stages.loaders);
        EXPECT_EQ(stages.frame_makers, machine.stages.frame_makers);
        EXPECT_EQ(stages.frame_lookahead, machine.stages.frame_lookahead);
        EXPECT_EQ(stages.encoder_threads, machine.stages.encoder_threads);
        EXPECT_EQ(stages.clip_decoder_threads, machine.stages.clip_decoder_threads);
        EXPECT_EQ(stages.player_lookahead, machine.stages.player_lookahead);
    }
}

TEST(MemoryBudget, ReadsThisMachine) {
    const Machine here = this_machine();
    EXPECT_GE(here.cores, 1);
    const StageConcurrency stages = MemoryBudget::here(1080, 1920).stages();
    EXPECT_GE(stages.loaders, 1);
    EXPECT_LE(stages.loaders, std::max(2, here.cores));
    EXPECT_GE(stages.frame_makers, 1);
    EXPECT_GE(stages.clip_decoder_threads, 1);
    EXPECT_GE(stages.player_lookahead, 1);
}

}  // namespace
}  // namespace vistaloom
