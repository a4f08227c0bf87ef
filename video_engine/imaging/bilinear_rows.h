// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>

namespace vistaloom::bilinear {

// Interpolation weights are fixed point with this many fraction bits, so a
// pixel is two integer passes; 2 × 11 bits on 8-bit values stays below 2^31
// and one weight fits a signed 16-bit lane.
constexpr int weight_bits = 11;
constexpr std::uint32_t weight_one = 1u << weight_bits;
constexpr std::uint32_t rounding = 1u << (2 * weight_bits - 1);

// The second pass: each of `values` outputs is its two rows' horizontally
// weighted sums mixed by `weight` (of weight_one) towards `below`, rounded
// back to eight bits. `above` and `below` may be the same row.
void mix_rows(const std::uint32_t* above, const std::uint32_t* below, std::uint32_t weight, int values,
              std::uint8_t* out);

}  // namespace vistaloom::bilinear
