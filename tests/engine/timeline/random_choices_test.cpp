// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "random_choices.h"
#include <vistaloom/video_engine.h>

namespace vistaloom {
namespace {

TEST(RandomChoices, ASeedRepeatsEveryChoiceOnEveryStandardLibrary) {
    RandomChoices first(42);
    RandomChoices second(42);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(first.zoom_type(), second.zoom_type());
    EXPECT_EQ(first.shuffled(VideoEngine::TRANSITIONS), second.shuffled(VideoEngine::TRANSITIONS));

    // Pinned: the draws use only mt19937_64's standard output, so these
    // values may never change from one build or platform to the next.
    RandomChoices pinned(7);
    std::vector<std::string_view> zooms;
    for (int i = 0; i < 6; ++i) zooms.push_back(name_of(pinned.zoom_type()));
    const auto pool = pinned.shuffled(VideoEngine::TRANSITIONS);
    EXPECT_EQ(zooms, (std::vector<std::string_view>{"in", "in", "in", "in", "out", "in"}));
    EXPECT_EQ(std::vector<std::string_view>(pool.begin(), pool.end()),
              (std::vector<std::string_view>{"wipe_center", "curtain", "blur_cross", "crossfade",
                                                           "wipe_right", "fade_black", "slide_up", "zoom_in",
                                                           "slide_left", "zoom_cross", "flash", "diagonal"}));
}

TEST(RandomChoices, ShufflesIntoAPermutationThatLeavesTheOriginalAlone) {
    RandomChoices random(std::nullopt);
    const auto original = VideoEngine::TRANSITIONS;
    auto pool = random.shuffled(original);
    EXPECT_EQ(original, VideoEngine::TRANSITIONS);
    std::sort(pool.begin(), pool.end());
    auto sorted = original;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(pool, sorted);
}

TEST(RandomChoices, DrawsAreUniform) {
    RandomChoices random(1);
    constexpr int draws = 30000;
    std::map<std::string_view, int> zooms;
    for (int i = 0; i < draws; ++i) ++zooms[name_of(random.zoom_type())];
    ASSERT_EQ(zooms.size(), 3u);
    for (const auto& [type, count] : zooms) EXPECT_NEAR(count, draws / 3, 600) << type;

    // Every kind lands in every pool position about equally often.
    std::array<std::array<int, 12>, 12> seen{};
    for (int i = 0; i < 12000; ++i) {
        const auto pool = random.shuffled(std::array<int, 12>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
        for (int position = 0; position < 12; ++position) ++seen[position][pool[position]];
    }
    for (const auto& position : seen) {
        for (const int count : position) EXPECT_NEAR(count, 1000, 150);
    }
}

}  // namespace
}  // namespace vistaloom
