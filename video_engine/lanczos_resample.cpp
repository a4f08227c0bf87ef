#include "lanczos_resample.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "parallel.h"

// Two separable passes per output row: a vertical pass over the source rows
// that feed it (all source columns the window needs, vectorised across the
// row), then a horizontal pass of short dot products. Only rows and columns
// inside the window are ever computed, and the source columns outside the
// window's reach are never read.
//
// Fixed point: weights are integers summing to exactly 2^14. The vertical
// pass keeps 6 fractional bits in 16-bit intermediates; these guard bits keep
// the rounding between the passes under 1/128 level, and leave room for the
// lobes' overshoot (|value| ≤ 255 · Σ|w| < 511 levels, so 511 · 2^6 fits
// int16). The horizontal pass sums 16 × 16-bit products in 32 bits
// (< 2^15 · 2^14 · 1.5 < 2^31) and rounds once from 20 fractional bits.

namespace vistaloom {
namespace {

constexpr double kLobes = 3.0;
constexpr int kWeightBits = 14;
constexpr int kGuardBits = 6;
constexpr int kVerticalShift = kWeightBits - kGuardBits;
constexpr int kHorizontalShift = kWeightBits + kGuardBits;

double lanczos(double x) {
    if (x == 0.0) return 1.0;
    if (std::abs(x) >= kLobes) return 0.0;
    const double px = std::numbers::pi * x;
    return kLobes * std::sin(px) * std::sin(px / kLobes) / (px * px);
}

// The weights of every output position along one axis: output o reads
// `count[o]` source samples from `start[o]`. Weights are stored
// `stride` apart, zero-padded past count[o].
struct TapTable {
    std::vector<int> start;
    std::vector<int> count;
    std::vector<std::int16_t> weights;
    int stride = 0;

    const std::int16_t* weights_of(int output) const { return weights.data() + output * stride; }
};

// Taps for outputs [first, first + outputs) of a source_size → target_size
// resize. Source positions beyond the edges take the edge sample's value, so
// their weight is added to it.
TapTable make_taps(int source_size, int target_size, int first, int outputs) {
    const double scale = static_cast<double>(source_size) / target_size;
    const double stretch = std::max(scale, 1.0);
    const double support = kLobes * stretch;

    TapTable table;
    table.stride = static_cast<int>(std::ceil(2 * support)) + 1;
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

// acc[i] = Σ_k weights[k] · rows[k][i], for one output row.
__attribute__((target_clones("avx2", "default")))
void weigh_rows(const std::uint8_t* const* rows, const std::int16_t* weights, int count,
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

std::uint8_t to_byte(std::int32_t sum) {
    constexpr std::int32_t half = 1 << (kHorizontalShift - 1);
    return static_cast<std::uint8_t>(std::clamp((sum + half) >> kHorizontalShift, 0, 255));
}

// One output row from the three planes: a dot product per pixel and channel.
// The planes are zero-padded by the table's stride so every dot product can
// run over the full, fixed stride.
__attribute__((target_clones("avx2", "default")))
void weigh_columns(const std::int16_t* red, const std::int16_t* green, const std::int16_t* blue,
                   const TapTable& taps, int origin, std::uint8_t* out) {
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

RgbImage copy_window(ImageView source, CropRect window) {
    RgbImage result(window.width, window.height);
    const ImageView part = source.crop(window.x, window.y, window.width, window.height);
    for (int y = 0; y < window.height; ++y) {
        std::memcpy(result.row(y), part.row(y), static_cast<std::size_t>(result.stride()));
    }
    return result;
}

}  // namespace

RgbImage resample_lanczos(ImageView source, int target_width, int target_height, CropRect window) {
    if (source.width <= 0 || source.height <= 0 || target_width <= 0 || target_height <= 0) {
        throw std::invalid_argument("cannot resample to or from an empty image");
    }
    if (window.x < 0 || window.y < 0 || window.width <= 0 || window.height <= 0 ||
        window.width > target_width - window.x || window.height > target_height - window.y) {
        throw std::invalid_argument("resample window lies outside the target image");
    }
    if (target_width == source.width && target_height == source.height) {
        return copy_window(source, window);
    }

    const TapTable rows = make_taps(source.height, target_height, window.y, window.height);
    const TapTable columns = make_taps(source.width, target_width, window.x, window.width);
    // The source columns any output column of the window reads.
    const int first_column = columns.start.front();
    int end_column = 0;
    for (std::size_t o = 0; o < columns.start.size(); ++o) {
        end_column = std::max(end_column, columns.start[o] + columns.count[o]);
    }
    const int used_pixels = end_column - first_column;
    const int plane_length = used_pixels + columns.stride;

    RgbImage result(window.width, window.height);
    parallel_for(window.height, [&](int begin, int end) {
        auto acc = std::make_unique_for_overwrite<std::int32_t[]>(3 * used_pixels);
        auto planes = std::make_unique<std::int16_t[]>(3 * plane_length);  // zero padding
        std::int16_t* red = planes.get();
        std::int16_t* green = red + plane_length;
        std::int16_t* blue = green + plane_length;
        std::vector<const std::uint8_t*> taps(rows.stride);
        for (int y = begin; y < end; ++y) {
            for (int k = 0; k < rows.count[y]; ++k) {
                taps[k] = source.row(rows.start[y] + k) + 3 * first_column;
            }
            weigh_rows(taps.data(), rows.weights_of(y), rows.count[y], 3 * used_pixels, acc.get());
            to_planes(acc.get(), used_pixels, red, green, blue);
            weigh_columns(red, green, blue, columns, first_column, result.row(y));
        }
    }, 8);
    return result;
}

RgbImage resample_lanczos(ImageView source, int target_width, int target_height) {
    return resample_lanczos(source, target_width, target_height,
                            CropRect{0, 0, target_width, target_height});
}

}  // namespace vistaloom
