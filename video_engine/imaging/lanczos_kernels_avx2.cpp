// SPDX-License-Identifier: GPL-2.0-or-later
// The AVX2 forms of the Lanczos kernels, built only for x86-64. They give
// exactly the integers of the portable loops in lanczos_kernels.cpp.

#include <immintrin.h>

#include <cstring>

#include "lanczos_kernels.h"
#include "simd.h"

namespace vistaloom {
namespace {

VISTALOOM_TARGET_AVX2
__m128i load8(const std::int16_t* from) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
}

// weigh_rows with AVX2: two source rows at a time, their bytes interleaved
// into 16-bit pairs so that one multiply-add applies two weights, and 32
// samples' sums kept in registers across all taps.
VISTALOOM_TARGET_AVX2
void weigh_rows_avx2(const std::uint8_t* const* rows, const std::int16_t* weights, int count,
                     int samples, std::int32_t* VISTALOOM_RESTRICT acc) {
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

// weigh_columns with AVX2: eight taps per multiply-add, the three channels'
// partial sums folded together with horizontal adds, rounded and packed
// to bytes in registers.
VISTALOOM_TARGET_AVX2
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

std::optional<LanczosKernels> avx2_lanczos_kernels() {
    if (!cpu_has_avx2()) return std::nullopt;
    return LanczosKernels{weigh_rows_avx2, weigh_columns_avx2};
}

}  // namespace vistaloom
