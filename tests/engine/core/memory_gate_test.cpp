// SPDX-License-Identifier: GPL-2.0-or-later
// The budget's bytes handed out by what each piece of work costs: shares
// that fit are held together, one that does not waits for one to end and
// comes before those who asked after it, one larger than the budget runs
// alone.
#include <gtest/gtest.h>

#include <optional>
#include <thread>
#include <vector>

#include "memory_gate.h"

namespace vistaloom {
namespace {

TEST(MemoryGate, SharesThatFitAreHeldTogether) {
    MemoryGate gate(100);
    std::vector<MemoryGate::Share> held;
    for (int i = 0; i < 3; ++i) {
        std::optional<MemoryGate::Share> share = gate.try_take(30);
        ASSERT_TRUE(share) << i;
        held.push_back(std::move(*share));
    }
    EXPECT_FALSE(gate.try_take(11)) << "90 of 100 held";
    EXPECT_TRUE(gate.try_take(10));
    // A share ended, moved from or not, gives its bytes back once.
    MemoryGate::Share moved = std::move(held.back());
    held.pop_back();
    EXPECT_FALSE(gate.try_take(11));
    { const MemoryGate::Share ended = std::move(moved); }
    EXPECT_TRUE(gate.try_take(40));
    EXPECT_FALSE(gate.try_take(41));
}

TEST(MemoryGate, AShareThatDoesNotFitWaitsForOneToEndAndGoesFirst) {
    MemoryGate gate(100);
    std::optional<MemoryGate::Share> first = gate.try_take(70);
    ASSERT_TRUE(first);
    std::optional<MemoryGate::Share> waited;
    std::jthread waiting([&] { waited.emplace(gate.take(50)); });
    // Until the waiting share is served, a later one does not pass it, even
    // one that would fit; try_take tells only once that one has asked.
    while (gate.try_take(20)) {
    }
    first.reset();
    waiting.join();
    ASSERT_TRUE(waited);
    const std::optional<MemoryGate::Share> beside = gate.try_take(50);
    EXPECT_TRUE(beside);
    EXPECT_FALSE(gate.try_take(1));
}

TEST(MemoryGate, AShareLargerThanTheBudgetRunsAloneOnceNothingIsHeld) {
    MemoryGate gate(100);
    {
        const MemoryGate::Share alone = gate.take(250);
        EXPECT_FALSE(gate.try_take(1));
    }
    std::optional<MemoryGate::Share> small = gate.try_take(10);
    ASSERT_TRUE(small);
    EXPECT_FALSE(gate.try_take(250));
    small.reset();
    EXPECT_TRUE(gate.try_take(250));
}

}  // namespace
}  // namespace vistaloom
