// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include <vistaloom/rgb_image.h>

namespace vistaloom {

// Weighted mixing of 8-bit values with weight t on the second term:
// v = a × (1 − t) + b × t in double precision, each product rounded on its
// own before the sum (never fused), clipped to 0..255 and truncated.
std::uint8_t blend_value(std::uint8_t a, std::uint8_t b, double t);

// The mix of two rows of values for one weight, for kernels that make their
// terms row by row. Every result is looked up in a table of all 65,536
// (a, b) pairs, each entry computed by the formula above.
class RowBlender {
public:
    explicit RowBlender(double t);
    ~RowBlender();
    RowBlender(const RowBlender&) = delete;
    RowBlender& operator=(const RowBlender&) = delete;

    void mix(const std::uint8_t* a, const std::uint8_t* b, std::size_t count,
             std::uint8_t* out) const;

private:
    std::unique_ptr<std::uint8_t[]> table_;
};

// The mix of two equally sized images, value by value. Weight 0 copies `a`
// and weight 1 copies `b`, exactly what the formula gives, without mixing.
RgbImage blend_images(ImageView a, ImageView b, double t);

// The mix of an image and a uniform image of `value` (first and second term
// respectively), without making the uniform image.
RgbImage blend_image_with_value(ImageView a, std::uint8_t value, double t);
RgbImage blend_value_with_image(std::uint8_t value, ImageView b, double t);


}  // namespace vistaloom
