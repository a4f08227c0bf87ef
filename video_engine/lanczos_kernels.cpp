#include "lanczos_kernels.h"

#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

// Fixed point: weights are integers summing to exactly 2^14. The vertical
// pass keeps 6 fractional bits in 16-bit intermediates; these guard bits keep
// the rounding between the passes under 1/128 level, and leave room for the
// lobes' overshoot (|value| ≤ 255 · Σ|w| < 511 levels, so 511 · 2^6 fits
// int16). The horizontal pass sums 16 × 16-bit products in 32 bits
// (< 2^15 · 2^14 · 1.5 < 2^31) and rounds once from 20 fractional bits.

namespace vistaloom {
namespace {

constexpr double kLobes = 3.0;
constexpr int kVerticalShift = kWeightBits - kGuardBits;
constexpr int kHorizontalShift = kWeightBits + kGuardBits;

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

__attribute__((target("avx2")))
__m128i load8(const std::int16_t* from) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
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
                         int samples, std::int32_t* __restrict acc) {
    const std::uint8_t* first = rows[0];
    const std::int32_t w0 = weights[0];
    for (int i = 0; i < samples; ++i) acc[i] = w0 * first[i];
    for (int k = 1; k < count; ++k) {
        const std::uint8_t* __restrict row = rows[k];
        const std::int32_t w = weights[k];
        for (int i = 0; i < samples; ++i) acc[i] += w * row[i];
    }
}

// The same with AVX2: two source rows at a time, their bytes interleaved
// into 16-bit pairs so that one multiply-add applies two weights, and 32
// samples' sums kept in registers across all taps.
__attribute__((target("avx2")))
void weigh_rows_avx2(const std::uint8_t* const* rows, const std::int16_t* weights, int count,
                     int samples, std::int32_t* __restrict acc) {
    const __m256i zero = _mm256_setzero_si256();
    int i = 0;
    for (; i + 32 <= samples; i += 32) {
        __m256i sums[4] = {zero, zero, zero, zero};
        for (int k = 0; k < count; k += 2) {
            const bool pair = k + 1 < count;
            const auto low_weight = static_cast<std::uint16_t>(weights[k]);
            const auto high_weight = pair ? static_cast<std::uint16_t>(weights[k + 1]) : std::uint16_t{0};
            const __m256i w = _mm256_set1_epi32(static_cast<int>(low_weight | (std::uint32_t{high_weight} << 16)));
            const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows[k] + i));
            const __m256i b = pair ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows[k + 1] + i)) : zero;
            const __m256i low = _mm256_unpacklo_epi8(a, b);
            const __m256i high = _mm256_unpackhi_epi8(a, b);
            sums[0] = _mm256_add_epi32(sums[0], _mm256_madd_epi16(_mm256_unpacklo_epi8(low, zero), w));
            sums[1] = _mm256_add_epi32(sums[1], _mm256_madd_epi16(_mm256_unpackhi_epi8(low, zero), w));
            sums[2] = _mm256_add_epi32(sums[2], _mm256_madd_epi16(_mm256_unpacklo_epi8(high, zero), w));
            sums[3] = _mm256_add_epi32(sums[3], _mm256_madd_epi16(_mm256_unpackhi_epi8(high, zero), w));
        }
        // Unpacking works within 128-bit halves: sums[n] holds samples
        // 4n..4n+3 in its low half and 16+4n..16+4n+3 in its high half.
        auto* out = reinterpret_cast<__m256i*>(acc + i);
        _mm256_storeu_si256(out, _mm256_permute2x128_si256(sums[0], sums[1], 0x20));
        _mm256_storeu_si256(out + 1, _mm256_permute2x128_si256(sums[2], sums[3], 0x20));
        _mm256_storeu_si256(out + 2, _mm256_permute2x128_si256(sums[0], sums[1], 0x31));
        _mm256_storeu_si256(out + 3, _mm256_permute2x128_si256(sums[2], sums[3], 0x31));
    }
    for (; i < samples; ++i) {
        std::int32_t sum = 0;
        for (int k = 0; k < count; ++k) sum += weights[k] * rows[k][i];
        acc[i] = sum;
    }
}

}  // namespace

// Splits interleaved sums into three channel planes with kGuardBits
// fractional bits.
__attribute__((target_clones("avx2", "default")))
void to_planes(const std::int32_t* __restrict acc, int pixels, std::int16_t* __restrict red,
               std::int16_t* __restrict green, std::int16_t* __restrict blue) {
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

// The same with AVX2: eight taps per multiply-add, the three channels'
// partial sums folded together with horizontal adds, rounded and packed
// to bytes in registers.
__attribute__((target("avx2")))
void weigh_columns_avx2(const std::int16_t* red, const std::int16_t* green,
                        const std::int16_t* blue, const TapTable& taps, int origin,
                        std::uint8_t* out) {
    const int stride = taps.stride;
    const int outputs = static_cast<int>(taps.start.size());
    const __m128i half = _mm_set1_epi32(1 << (kHorizontalShift - 1));
    for (int o = 0; o < outputs; ++o) {
        const std::int16_t* w = taps.weights_of(o);
        const int offset = taps.start[o] - origin;
        __m128i r = _mm_setzero_si128(), g = r, b = r;
        for (int k = 0; k < stride; k += 8) {
            const __m128i weight = load8(w + k);
            const int at = offset + k;
            r = _mm_add_epi32(r, _mm_madd_epi16(load8(red + at), weight));
            g = _mm_add_epi32(g, _mm_madd_epi16(load8(green + at), weight));
            b = _mm_add_epi32(b, _mm_madd_epi16(load8(blue + at), weight));
        }
        // [r, g, b, b] after folding each channel's four partial sums.
        const __m128i sums = _mm_hadd_epi32(_mm_hadd_epi32(r, g), _mm_hadd_epi32(b, b));
        const __m128i scaled = _mm_srai_epi32(_mm_add_epi32(sums, half), kHorizontalShift);
        const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(scaled, scaled), scaled);
        const std::uint32_t pixel = static_cast<std::uint32_t>(_mm_cvtsi128_si32(bytes));
        std::memcpy(out + 3 * o, &pixel, 3);
    }
}

}  // namespace

LanczosKernels portable_lanczos_kernels() { return {weigh_rows_portable, weigh_columns_portable}; }

std::optional<LanczosKernels> avx2_lanczos_kernels() {
    __builtin_cpu_init();  // may run before other static constructors
    if (!__builtin_cpu_supports("avx2")) return std::nullopt;
    return LanczosKernels{weigh_rows_avx2, weigh_columns_avx2};
}

const LanczosKernels& lanczos_kernels() {
    static const LanczosKernels best = avx2_lanczos_kernels().value_or(portable_lanczos_kernels());
    return best;
}

}  // namespace vistaloom
