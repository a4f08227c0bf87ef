// SPDX-License-Identifier: GPL-2.0-or-later
#include "lanczos_kernels.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "simd.h"

// Fixed point: weights are integers summing to exactly 2^14. The vertical
// pass keeps 6 fractional bits in 16-bit intermediates; these guard bits keep
// the rounding between the passes under 1/128 level, and leave room for the
// lobes' overshoot (|value| ≤ 255 · Σ|w| < 511 levels, so 511 · 2^6 fits
// int16). The horizontal pass sums 16 × 16-bit products in 32 bits
// (< 2^15 · 2^14 · 1.5 < 2^31) and rounds once from 20 fractional bits.

namespace vistaloom {
namespace {

constexpr double kLobes = 3.0;

double lanczos(double x) {
    if (x == 0.0) return 1.0;
    if (std::abs(x) >= kLobes) return 0.0;
    const double px = std::numbers::pi * x;
    return kLobes * std::sin(px) * std::sin(px / kLobes) / (px * px);
}

std::uint8_t to_byte(std::int32_t sum) {
    constexpr std::int32_t half = 1 << (kHorizontalShift - 1);
    return static_cast<std::uint8_t>(std::clamp((sum + half) >> kHorizontalShift, 0, 255));
}

}  // namespace

// Each output's weights are computed in double, normalised, quantised, and
// the rounding residue given to the largest so they sum to exactly 2^14.
TapTable make_taps(int source_size, int target_size, int first, int outputs) {
    const double scale = static_cast<double>(source_size) / target_size;
    const double stretch = std::max(scale, 1.0);
    const double support = kLobes * stretch;

    TapTable table;
    // Rounded up to whole groups of 8 taps for the vectorised dot products.
    table.stride = (static_cast<int>(std::ceil(2 * support)) + 1 + 7) / 8 * 8;
    table.start.resize(outputs);
    table.count.resize(outputs);
    table.weights.assign(static_cast<std::size_t>(outputs) * table.stride, 0);
    std::vector<double> bucket(table.stride);
    for (int o = 0; o < outputs; ++o) {
        const double centre = (first + o + 0.5) * scale - 0.5;
        const int lowest = static_cast<int>(std::ceil(centre - support));
        const int highest = static_cast<int>(std::floor(centre + support));
        const int start = std::clamp(lowest, 0, source_size - 1);
        const int end = std::clamp(highest, 0, source_size - 1);
        std::fill(bucket.begin(), bucket.end(), 0.0);
        double total = 0;
        for (int j = lowest; j <= highest; ++j) {
            const double weight = lanczos((j - centre) / stretch);
            bucket[std::clamp(j, 0, source_size - 1) - start] += weight;
            total += weight;
        }
        const int count = end - start + 1;
        std::int16_t* weights = table.weights.data() + o * table.stride;
        int sum = 0, largest = 0;
        for (int k = 0; k < count; ++k) {
            weights[k] = static_cast<std::int16_t>(std::lround(bucket[k] / total * (1 << kWeightBits)));
            sum += weights[k];
            if (std::abs(weights[k]) > std::abs(weights[largest])) largest = k;
        }
        weights[largest] = static_cast<std::int16_t>(weights[largest] + (1 << kWeightBits) - sum);
        table.start[o] = start;
        table.count[o] = count;
    }
    return table;
}

namespace {

// acc[i] = Σ_k weights[k] · rows[k][i], for one output row: the portable form.
void weigh_rows_portable(const std::uint8_t* const* rows, const std::int16_t* weights, int count,
                         int samples, std::int32_t* VISTALOOM_RESTRICT acc) {
    const std::uint8_t* first = rows[0];
    const std::int32_t w0 = weights[0];
    for (int i = 0; i < samples; ++i) acc[i] = w0 * first[i];
    for (int k = 1; k < count; ++k) {
        const std::uint8_t* VISTALOOM_RESTRICT row = rows[k];
        const std::int32_t w = weights[k];
        for (int i = 0; i < samples; ++i) acc[i] += w * row[i];
    }
}

}  // namespace

// Splits interleaved sums into three channel planes with kGuardBits
// fractional bits.
VISTALOOM_CPU_CLONES
void to_planes(const std::int32_t* VISTALOOM_RESTRICT acc, int pixels,
               std::int16_t* VISTALOOM_RESTRICT red, std::int16_t* VISTALOOM_RESTRICT green,
               std::int16_t* VISTALOOM_RESTRICT blue) {
    constexpr std::int32_t half = 1 << (kVerticalShift - 1);
    for (int x = 0; x < pixels; ++x) {
        red[x] = static_cast<std::int16_t>((acc[3 * x] + half) >> kVerticalShift);
        green[x] = static_cast<std::int16_t>((acc[3 * x + 1] + half) >> kVerticalShift);
        blue[x] = static_cast<std::int16_t>((acc[3 * x + 2] + half) >> kVerticalShift);
    }
}

namespace {

// One output row from the three planes: a dot product per pixel and channel.
// The planes are zero-padded by the table's stride so every dot product can
// run over the full, fixed stride.
void weigh_columns_portable(const std::int16_t* red, const std::int16_t* green,
                            const std::int16_t* blue, const TapTable& taps, int origin,
                            std::uint8_t* out) {
    const int stride = taps.stride;
    const int outputs = static_cast<int>(taps.start.size());
    for (int o = 0; o < outputs; ++o) {
        const std::int16_t* w = taps.weights_of(o);
        const int offset = taps.start[o] - origin;
        std::int32_t r = 0, g = 0, b = 0;
        for (int k = 0; k < stride; ++k) {
            r += w[k] * red[offset + k];
            g += w[k] * green[offset + k];
            b += w[k] * blue[offset + k];
        }
        out[3 * o] = to_byte(r);
        out[3 * o + 1] = to_byte(g);
        out[3 * o + 2] = to_byte(b);
    }
}

}  // namespace

LanczosKernels portable_lanczos_kernels() { return {weigh_rows_portable, weigh_columns_portable}; }

#if !defined(VISTALOOM_X86_SIMD)
std::optional<LanczosKernels> avx2_lanczos_kernels() { return std::nullopt; }
#endif

const LanczosKernels& lanczos_kernels() {
    static const LanczosKernels best = avx2_lanczos_kernels().value_or(portable_lanczos_kernels());
    return best;
}

}  // namespace vistaloom
