// SPDX-License-Identifier: GPL-2.0-or-later
#include "blend.h"

#include <algorithm>
#include <array>
#include <memory>

#include "parallel.h"
#include "pixel_copy.h"
#include "simd.h"

namespace vistaloom {
namespace {

std::uint8_t clip_and_truncate(double v) {
    if (!(v > 0.0)) return 0;  // NaN included
    if (v >= 255.0) return 255;
    return static_cast<std::uint8_t>(v);
}

// The 256 products k × factor, each rounded to double on its own: a sum of
// two table entries is exactly the unfused a × (1 − t) + b × t.
using Products = std::array<double, 256>;

Products products(double factor) {
    Products table;
    for (int k = 0; k < 256; ++k) table[k] = k * factor;
    return table;
}

using ValueTable = std::array<std::uint8_t, 256>;

VISTALOOM_CPU_CLONES
void lookup_pairs(const std::uint8_t* a, const std::uint8_t* b, std::size_t count,
                  const std::uint8_t* table, std::uint8_t* out) {
    for (std::size_t i = 0; i < count; ++i) out[i] = table[(a[i] << 8) | b[i]];
}

void lookup_values(const std::uint8_t* in, std::size_t count, const ValueTable& table,
                   std::uint8_t* out) {
    for (std::size_t i = 0; i < count; ++i) out[i] = table[in[i]];
}

// Applies a per-value table to every value of `source`.
RgbImage map_values(ImageView source, const ValueTable& table) {
    RgbImage result(source.width, source.height);
    const std::size_t row_values = 3 * static_cast<std::size_t>(source.width);
    parallel_for(source.height, [&](int begin, int end) {
        for (int y = begin; y < end; ++y) lookup_values(source.row(y), row_values, table, result.row(y));
    });
    return result;
}

}  // namespace

// The table indexed by (a << 8) | b; 65,536 additions, a fraction of one
// frame's mixing.
RowBlender::RowBlender(double t) : table_(std::make_unique_for_overwrite<std::uint8_t[]>(256 * 256)) {
    const Products a_terms = products(1.0 - t);
    const Products b_terms = products(t);
    for (int a = 0; a < 256; ++a) {
        std::uint8_t* out = table_.get() + (a << 8);
        const double a_term = a_terms[a];
        for (int b = 0; b < 256; ++b) out[b] = clip_and_truncate(a_term + b_terms[b]);
    }
}

RowBlender::~RowBlender() = default;

void RowBlender::mix(const std::uint8_t* a, const std::uint8_t* b, std::size_t count,
                     std::uint8_t* out) const {
    lookup_pairs(a, b, count, table_.get(), out);
}

std::uint8_t blend_value(std::uint8_t a, std::uint8_t b, double t) {
    const double a_term = a * (1.0 - t);
    const double b_term = b * t;
    return clip_and_truncate(a_term + b_term);
}

RgbImage blend_images(ImageView a, ImageView b, double t) {
    if (t == 0.0) return copy_pixels(a);
    if (t == 1.0) return copy_pixels(b);
    const RowBlender blender(t);
    RgbImage result(a.width, a.height);
    const std::size_t row_values = 3 * static_cast<std::size_t>(a.width);
    parallel_for(a.height, [&](int begin, int end) {
        for (int y = begin; y < end; ++y) blender.mix(a.row(y), b.row(y), row_values, result.row(y));
    });
    return result;
}

RgbImage blend_image_with_value(ImageView a, std::uint8_t value, double t) {
    if (t == 0.0) return copy_pixels(a);
    ValueTable table;
    for (int k = 0; k < 256; ++k) table[k] = blend_value(static_cast<std::uint8_t>(k), value, t);
    return map_values(a, table);
}

RgbImage blend_value_with_image(std::uint8_t value, ImageView b, double t) {
    if (t == 1.0) return copy_pixels(b);
    ValueTable table;
    for (int k = 0; k < 256; ++k) table[k] = blend_value(value, static_cast<std::uint8_t>(k), t);
    return map_values(b, table);
}

}  // namespace vistaloom
