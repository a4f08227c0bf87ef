// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace vistaloom {

// The fixed-point pieces of the Lanczos-3 resampler.

// Weights are integers summing to exactly 2^kWeightBits.
inline constexpr int kWeightBits = 14;
// Fractional bits kept in the 16-bit samples between the two passes.
inline constexpr int kGuardBits = 6;
// The shifts that round the vertical pass to kGuardBits fractional bits and
// the horizontal pass to whole levels.
inline constexpr int kVerticalShift = kWeightBits - kGuardBits;
inline constexpr int kHorizontalShift = kWeightBits + kGuardBits;

// The weights of every output position along one axis: output o reads
// `count[o]` source samples from `start[o]`. Weights are stored `stride`
// apart (a whole number of groups of 8), zero-padded past count[o].
struct TapTable {
    std::vector<int> start;
    std::vector<int> count;
    std::vector<std::int16_t> weights;
    int stride = 0;

    const std::int16_t* weights_of(int output) const { return weights.data() + output * stride; }
};

// Taps for outputs [first, first + outputs) of a source_size → target_size
// resize: centres aligned, the kernel widened by the reduction factor when
// reducing. Source positions beyond the edges take the edge sample's value.
TapTable make_taps(int source_size, int target_size, int first, int outputs);

// acc[i] = Σ_k weights[k] · rows[k][i] over `count` rows, i < samples.
using WeighRows = void (*)(const std::uint8_t* const* rows, const std::int16_t* weights, int count,
                           int samples, std::int32_t* acc);

// Splits interleaved vertical sums into three channel planes with
// kGuardBits fractional bits.
void to_planes(const std::int32_t* acc, int pixels, std::int16_t* red, std::int16_t* green,
               std::int16_t* blue);

// One output row of bytes from the three planes, which start at source
// column `origin` and are zero-padded by the table's stride.
using WeighColumns = void (*)(const std::int16_t* red, const std::int16_t* green,
                              const std::int16_t* blue, const TapTable& taps, int origin,
                              std::uint8_t* out);

struct LanczosKernels {
    WeighRows weigh_rows;
    WeighColumns weigh_columns;
};

// Plain loops, for any x86-64.
LanczosKernels portable_lanczos_kernels();
// Multiply-add forms for AVX2, when the processor has it. Both give the
// same integers.
std::optional<LanczosKernels> avx2_lanczos_kernels();
// The fastest this processor runs, chosen once.
const LanczosKernels& lanczos_kernels();

}  // namespace vistaloom
