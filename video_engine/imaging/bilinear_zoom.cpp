// SPDX-License-Identifier: GPL-2.0-or-later
#include "bilinear_zoom.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "bilinear_rows.h"
#include "parallel.h"

namespace vistaloom {
namespace {

using Tap = BilinearWindow::Tap;

using bilinear::mix_rows;
using bilinear::weight_one;

// Taps for output positions first_out .. first_out + count − 1 of an axis
// resampled by 1 / ratio from source_length samples: output k samples the
// source at (first_out + k + 0.5) × ratio − 0.5.
std::vector<Tap> axis_taps(int source_length, double ratio, double first_out, int count) {
    const int last = source_length - 1;
    std::vector<Tap> taps(count);
    for (int k = 0; k < count; ++k) {
        const double position = (first_out + k + 0.5) * ratio - 0.5;
        Tap& tap = taps[k];
        if (!(position > 0.0)) {
            tap = {0, 0, 0};
        } else if (position >= last) {
            tap = {last, last, 0};
        } else {
            const int below = static_cast<int>(position);
            const double fraction = position - below;
            tap = {below, below + 1,
                   static_cast<std::uint32_t>(std::lround(fraction * weight_one))};
        }
    }
    return taps;
}

// One source row resampled horizontally, kept at full fixed-point precision.
// Each output pixel is one multiply-add of the interleaved (first, second)
// samples with the packed weight pair; the pixel loads read 4 bytes, so the
// taps touching the last source pixel take the plain path. `out` has room
// for one value beyond the row: each pixel store writes 4 values.
void resample_row(const std::uint8_t* source_row, int source_width, const Tap* taps, int count,
                  std::uint32_t* out) {
    const int last = source_width - 1;
    int wide = count;
    while (wide > 0 && std::max(taps[wide - 1].first, taps[wide - 1].second) >= last) --wide;
    const __m128i zero = _mm_setzero_si128();
    for (int x = 0; x < wide; ++x) {
        std::uint32_t first, second;
        std::memcpy(&first, source_row + 3 * taps[x].first, 4);
        std::memcpy(&second, source_row + 3 * taps[x].second, 4);
        const __m128i pairs = _mm_unpacklo_epi8(
            _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(first)),
                              _mm_cvtsi32_si128(static_cast<int>(second))),
            zero);
        const std::uint32_t weights = (taps[x].weight << 16) | (weight_one - taps[x].weight);
        const __m128i sums = _mm_madd_epi16(pairs, _mm_set1_epi32(static_cast<int>(weights)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 3 * x), sums);
    }
    for (int x = wide; x < count; ++x) {
        const std::uint8_t* a = source_row + 3 * taps[x].first;
        const std::uint8_t* b = source_row + 3 * taps[x].second;
        const std::uint32_t wb = taps[x].weight;
        const std::uint32_t wa = weight_one - wb;
        for (int c = 0; c < 3; ++c) out[3 * x + c] = a[c] * wa + b[c] * wb;
    }
}

}  // namespace

BilinearWindow::BilinearWindow(ImageView source, int scaled_width, int scaled_height, int left,
                               int top, int width, int height)
    : source_(source), width_(width), height_(height) {
    if (source.width <= 0 || source.height <= 0 || scaled_width <= 0 || scaled_height <= 0 ||
        width < 0 || height < 0) {
        throw std::invalid_argument("bilinear resampling needs a non-empty source and target");
    }
    column_taps_ = axis_taps(source.width, static_cast<double>(source.width) / scaled_width, left,
                             width);
    row_taps_ = axis_taps(source.height, static_cast<double>(source.height) / scaled_height, top,
                          height);
}

BilinearWindow::BilinearWindow(ImageView source, double scale, double left, double top,
                               int width, int height)
    : source_(source), width_(width), height_(height) {
    if (source.width <= 0 || source.height <= 0 || !(scale > 0) || width < 0 || height < 0) {
        throw std::invalid_argument("bilinear resampling needs a non-empty source and target");
    }
    column_taps_ = axis_taps(source.width, 1.0 / scale, left, width);
    row_taps_ = axis_taps(source.height, 1.0 / scale, top, height);
}

RgbImage BilinearWindow::render() const {
    RgbImage result(width_, height_);
    if (result.empty()) return result;
    parallel_for(height_, [&](int begin, int end) {
        RowMaker maker(*this);
        for (int y = begin; y < end; ++y) maker.row_into(y, result.row(y));
    });
    return result;
}

BilinearWindow::RowMaker::RowMaker(const BilinearWindow& window)
    : window_(window), row_(3 * static_cast<std::size_t>(window.width_)) {
    for (Slot& slot : slots_) slot.values.resize(3 * window.column_taps_.size() + 1);
}

const std::uint32_t* BilinearWindow::RowMaker::resampled(Slot& slot, int source_row) {
    if (slot.source_row != source_row) {
        resample_row(window_.source_.row(source_row), window_.source_.width,
                     window_.column_taps_.data(), window_.width_, slot.values.data());
        slot.source_row = source_row;
    }
    return slot.values.data();
}

void BilinearWindow::RowMaker::row_into(int y, std::uint8_t* out) {
    const Tap& tap = window_.row_taps_[y];
    if (slots_[1].source_row == tap.first) std::swap(slots_[0], slots_[1]);
    const std::uint32_t* above = resampled(slots_[0], tap.first);
    // A zero weight needs only one source row.
    const std::uint32_t* below = tap.weight == 0 ? above : resampled(slots_[1], tap.second);
    mix_rows(above, below, tap.weight, 3 * window_.width_, out);
}

const std::uint8_t* BilinearWindow::RowMaker::row(int y) {
    row_into(y, row_.data());
    return row_.data();
}

}  // namespace vistaloom
