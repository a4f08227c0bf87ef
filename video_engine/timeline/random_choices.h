// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <utility>

#include <vistaloom/modes.h>

namespace vistaloom {

// The random choices of one generation: a zoom type per image and the order
// of the transition pool. std::mt19937_64 is the same on every standard
// library, and the draws below use only its raw output, so a seed gives the
// same choices everywhere. Without a seed every generation differs.
class RandomChoices {
public:
    explicit RandomChoices(std::optional<std::uint64_t> seed);

    // Uniform in [0, bound); bound > 0.
    std::uint64_t uniform_below(std::uint64_t bound);

    // In, out or none, each with probability 1/3.
    ZoomType zoom_type();

    // A uniformly shuffled copy of `items` (Fisher–Yates).
    template <typename T, std::size_t N>
    std::array<T, N> shuffled(std::array<T, N> items) {
        for (std::size_t i = N; i > 1; --i) {
            std::swap(items[i - 1], items[uniform_below(i)]);
        }
        return items;
    }

private:
    std::mt19937_64 engine_;
};

}  // namespace vistaloom
