// SPDX-License-Identifier: GPL-2.0-or-later
#include "subpixel_shift.h"

#include <emmintrin.h>

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <utility>
#include <vector>

#include "bilinear_rows.h"
#include "parallel.h"
#include "simd.h"

namespace vistaloom {
namespace {

// As BilinearWindow's: 11 fraction bits, two passes in 32 bits.
using bilinear::mix_rows;
using bilinear::weight_one;

// Where a window's edge starts on one axis: the whole pixel before it and
// the weight of the next.
struct Start {
    int pixel = 0;
    std::uint32_t weight = 0;
};

Start start_of(double position) {
    Start start{static_cast<int>(std::floor(position)), 0};
    start.weight = static_cast<std::uint32_t>(std::lround((position - start.pixel) * weight_one));
    if (start.weight == weight_one) {
        ++start.pixel;
        start.weight = 0;
    }
    return start;
}

// Whether `count` pixels from `start` lie within `length`, with the one
// past them a non-zero weight reads.
bool fits(Start start, int count, int length) {
    return start.pixel >= 0 && start.pixel + count + (start.weight > 0 ? 1 : 0) <= length;
}

VISTALOOM_CPU_CLONES
void whole_row(const std::uint8_t* VISTALOOM_RESTRICT row, int values, std::uint32_t* VISTALOOM_RESTRICT out) {
    for (int i = 0; i < values; ++i) out[i] = row[i] * weight_one;
}

// One row's values mixed with those one pixel (3 bytes) on: each value and
// its neighbour a pair of 16-bit lanes, one multiply-add with the weight
// pair, as BilinearWindow's rows are. `row` holds 3 bytes past `values`.
void shift_row(const std::uint8_t* row, std::uint32_t weight, int values, std::uint32_t* out) {
    if (weight == 0) {
        whole_row(row, values, out);
        return;
    }
    const std::uint32_t keep = weight_one - weight;
    const __m128i weights = _mm_set1_epi32(static_cast<int>((weight << 16) | keep));
    const __m128i zero = _mm_setzero_si128();
    int i = 0;
    for (; i + 16 <= values; i += 16) {
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i + 3));
        const __m128i low = _mm_unpacklo_epi8(here, next);
        const __m128i high = _mm_unpackhi_epi8(here, next);
        const __m128i pairs[4] = {_mm_unpacklo_epi8(low, zero), _mm_unpackhi_epi8(low, zero),
                                  _mm_unpacklo_epi8(high, zero), _mm_unpackhi_epi8(high, zero)};
        for (int k = 0; k < 4; ++k)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 4 * k), _mm_madd_epi16(pairs[k], weights));
    }
    for (; i < values; ++i) out[i] = row[i] * keep + row[i + 3] * weight;
}

}  // namespace

bool holds_shifted_window(ImageView source, double left, double top, int width, int height) {
    if (!std::isfinite(left) || !std::isfinite(top) || width < 0 || height < 0) return false;
    if (std::abs(left) > source.width || std::abs(top) > source.height) return false;
    return fits(start_of(left), width, source.width) && fits(start_of(top), height, source.height);
}

RgbImage shifted_window(ImageView source, double left, double top, int width, int height) {
    if (!holds_shifted_window(source, left, top, width, height))
        throw std::invalid_argument("a shifted window must lie within its source");
    const Start x = start_of(left);
    const Start y = start_of(top);
    RgbImage result(width, height);
    if (result.empty()) return result;
    const int values = 3 * width;
    parallel_for(height, [&](int begin, int end) {
        // Each row of the window reads its source row and the next; the
        // next row's first is this one's second.
        std::vector<std::uint32_t> above(static_cast<std::size_t>(values));
        std::vector<std::uint32_t> below(static_cast<std::size_t>(values));
        const auto shifted = [&](int source_row, std::vector<std::uint32_t>& into) {
            shift_row(source.row(source_row) + 3 * static_cast<std::ptrdiff_t>(x.pixel), x.weight, values, into.data());
        };
        shifted(y.pixel + begin, above);
        for (int row = begin; row < end; ++row) {
            if (y.weight > 0) shifted(y.pixel + row + 1, below);
            mix_rows(above.data(), y.weight > 0 ? below.data() : above.data(), y.weight, values, result.row(row));
            if (y.weight > 0) std::swap(above, below);
            else if (row + 1 < end) shifted(y.pixel + row + 1, above);
        }
    });
    return result;
}

}  // namespace vistaloom
