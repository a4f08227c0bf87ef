// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <vistaloom/engine_error.h>
#include "frame_source.h"

namespace vistaloom {
namespace {

TEST(FrameSourceEntry, GivesTheEntryShownAtATime) {
    struct Case {
        double t;
        std::size_t total_frames;
        std::size_t entry;
    };
    const Case cases[] = {
        {0.0, 216, 0},     {2.5, 216, 60},   {59.0 / 24, 216, 59}, {9.0, 216, 215},
        {8.99, 216, 215},  {1000.0, 216, 215}, {0.0, 1, 0},        {5.0, 1, 0},
        {0.041, 216, 0},   {0.042, 216, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(frame_source_entry(c.t, 24, c.total_frames), c.entry)
            << "t " << c.t << " of " << c.total_frames << " frames";
    }
}

TEST(FrameSourceEntry, EveryFrameTimeSelectsItsOwnEntry) {
    for (std::size_t k = 0; k <= 18000; ++k) {
        ASSERT_EQ(frame_source_entry(static_cast<double>(k) / 24, 24, 18001), k);
    }
}

TEST(FrameSourceEntry, HasNoFrameToGiveOfAnEmptyVideoOrBeforeTheStart) {
    EXPECT_THROW(frame_source_entry(0.0, 24, 0), EngineError);
    EXPECT_THROW(frame_source_entry(-1.0, 24, 216), EngineError);
}

}  // namespace
}  // namespace vistaloom
