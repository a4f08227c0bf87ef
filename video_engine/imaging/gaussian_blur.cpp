// SPDX-License-Identifier: GPL-2.0-or-later
#include "gaussian_blur.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

#include <vistaloom/pixel_buffer.h>
#include "parallel.h"
#include "pixel_copy.h"
#include "simd.h"

// The blur is three successive box filters in each direction: their
// convolution is a piecewise quadratic bell whose variance is matched to
// sigma², so the cost per pixel does not depend on sigma. Below sigma 2,
// where odd box widths are too coarse, the Gaussian is sampled into a few
// integer taps (gain 2^12) instead.
//
// Both directions run on the same lane-parallel kernel: a block of the image
// is laid out as [position][lane] with kLanes interleaved samples per
// position (16 pixels × 3 channels), so each running sum advances along the
// positions while the compiler vectorises over the lanes. Vertically a block
// is a strip of 16 columns; horizontally it is a band of 16 rows, transposed
// on the way in and out.
//
// Arithmetic: the boxes keep exact integer sums (no division per pass), so
// after three passes a sample is the weighted sum times P = w1·w2·w3 (or
// times 2^12 for the taps). The vertical result is stored as 16-bit fixed
// point with `fraction_bits` fractional bits and the horizontal result is
// scaled back to 8 bits with rounding. The fraction bits are the guard bits
// that keep the rounding between the two directions small; they are as
// many as fit, at most 8, with 255 · 2^fraction_bits · P < 2^31 so that no
// int32 sum can overflow: 8 up to sigma 12, 7 at sigma 20, 5 at sigma 30.
// Sigmas too large for even 0 bits are done as two blurs of sigma / √2.
// Borders repeat the edge pixel.

namespace vistaloom {
namespace {

constexpr int kPasses = 3;
constexpr int kBlockPixels = 16;
constexpr int kLanes = 3 * kBlockPixels;
constexpr int kMaxFractionBits = 8;
constexpr std::int64_t kSumLimit = std::int64_t{1} << 31;

// How one direction is filtered: either three boxes or, for small sigma
// where boxes are too coarse, a sampled Gaussian of integer taps.
struct BoxPlan {
    std::array<int, kPasses> radii{};
    std::vector<std::int32_t> taps;  // when not empty, used instead of the boxes
    int total_radius = 0;
    std::int64_t product = 1;  // gain of one direction: w1 · w2 · w3, or the sum of the taps
    int fraction_bits = 0;
    bool fits = false;  // false: sums could overflow int32, the sigma must be split
};

void choose_fraction_bits(BoxPlan& plan) {
    if (255 * plan.product >= kSumLimit) return;
    plan.fits = true;
    while (plan.fraction_bits < kMaxFractionBits &&
           (255 * plan.product << (plan.fraction_bits + 1)) < kSumLimit) {
        ++plan.fraction_bits;
    }
}

// Below this sigma three boxes of odd widths cannot match the bell's shape
// (sigma 1 would get boxes 1, 1, 3), so the Gaussian is sampled directly;
// its radius is at most a few pixels there, so the cost stays small.
constexpr double kSampledBelowSigma = 2.0;
constexpr int kTapBits = 12;

BoxPlan plan_taps(double sigma) {
    BoxPlan plan;
    const int radius = static_cast<int>(std::ceil(3.5 * sigma));
    std::vector<double> bell(2 * radius + 1);
    double total = 0;
    for (int k = -radius; k <= radius; ++k) {
        bell[k + radius] = std::exp(-0.5 * k * k / (sigma * sigma));
        total += bell[k + radius];
    }
    std::int32_t sum = 0;
    for (double weight : bell) {
        plan.taps.push_back(static_cast<std::int32_t>(std::lround(weight / total * (1 << kTapBits))));
        sum += plan.taps.back();
    }
    plan.taps[radius] += (1 << kTapBits) - sum;  // the gain is exactly 2^kTapBits
    plan.total_radius = radius;
    plan.product = 1 << kTapBits;
    choose_fraction_bits(plan);
    return plan;
}

// Odd box widths wl and wl + 2, mixed so that the summed variance of the
// three boxes ((w² − 1) / 12 each) is as close as possible to sigma².
BoxPlan plan_boxes(double sigma) {
    const double variance = sigma * sigma;
    const double ideal = std::sqrt(12.0 * variance / kPasses + 1.0);
    int lower = static_cast<int>(std::floor(ideal));
    if (lower % 2 == 0) --lower;
    const int upper = lower + 2;
    const double lower_count =
        (12.0 * variance - kPasses * lower * lower - 4.0 * kPasses * lower - 3.0 * kPasses) /
        (-4.0 * lower - 4.0);
    const int use_lower = std::clamp(static_cast<int>(std::lround(lower_count)), 0, kPasses);

    BoxPlan plan;
    for (int pass = 0; pass < kPasses; ++pass) {
        const int width = pass < use_lower ? lower : upper;
        plan.radii[pass] = (width - 1) / 2;
        plan.total_radius += plan.radii[pass];
        plan.product *= width;
    }
    choose_fraction_bits(plan);
    return plan;
}

// One box of radius r along the positions of a [position][lane] block:
// out[p] = in[p] + ... + in[p + 2r], so `positions` inputs give
// positions − 2r outputs.
VISTALOOM_CPU_CLONES
void box_pass(const std::int32_t* VISTALOOM_RESTRICT in, int positions, int radius,
              std::int32_t* VISTALOOM_RESTRICT out) {
    alignas(64) std::int32_t sum[kLanes] = {};
    const int width = 2 * radius + 1;
    for (int p = 0; p < width; ++p) {
        const std::int32_t* row = in + p * kLanes;
        for (int lane = 0; lane < kLanes; ++lane) sum[lane] += row[lane];
    }
    std::memcpy(out, sum, sizeof sum);
    const int outputs = positions - 2 * radius;
    for (int p = 1; p < outputs; ++p) {
        const std::int32_t* entering = in + (p + 2 * radius) * kLanes;
        const std::int32_t* leaving = in + (p - 1) * kLanes;
        std::int32_t* target = out + p * kLanes;
        for (int lane = 0; lane < kLanes; ++lane) {
            sum[lane] += entering[lane] - leaving[lane];
            target[lane] = sum[lane];
        }
    }
}

// out[p] = Σ taps[k] · in[p + k]: the sampled Gaussian along the positions.
VISTALOOM_CPU_CLONES
void taps_pass(const std::int32_t* VISTALOOM_RESTRICT in, int outputs, const std::int32_t* taps,
               int tap_count, std::int32_t* VISTALOOM_RESTRICT out) {
    for (int p = 0; p < outputs; ++p) {
        std::int32_t* target = out + p * kLanes;
        for (int lane = 0; lane < kLanes; ++lane) target[lane] = 0;
        for (int k = 0; k < tap_count; ++k) {
            const std::int32_t* source = in + (p + k) * kLanes;
            const std::int32_t weight = taps[k];
            for (int lane = 0; lane < kLanes; ++lane) target[lane] += weight * source[lane];
        }
    }
}

// Filters a padded block in `a` (positions + 2·total_radius positions) and
// returns the buffer that holds the `positions` results.
const std::int32_t* filter_block(const BoxPlan& plan, int positions, std::int32_t* a,
                                std::int32_t* b) {
    if (!plan.taps.empty()) {
        taps_pass(a, positions, plan.taps.data(), static_cast<int>(plan.taps.size()), b);
        return b;
    }
    int length = positions + 2 * plan.total_radius;
    for (int pass = 0; pass < kPasses; ++pass) {
        box_pass(a, length, plan.radii[pass], b);
        length -= 2 * plan.radii[pass];
        std::swap(a, b);
    }
    return a;
}

struct BlockBuffers {
    explicit BlockBuffers(int padded_positions)
        : a(std::make_unique_for_overwrite<std::int32_t[]>(padded_positions * kLanes)),
          b(std::make_unique_for_overwrite<std::int32_t[]>(padded_positions * kLanes)) {}
    std::unique_ptr<std::int32_t[]> a;
    std::unique_ptr<std::int32_t[]> b;
};

// Vertical direction: from 8-bit source to 16-bit fixed point, strip by strip.
VISTALOOM_CPU_CLONES
void store_fixed(const std::int32_t* VISTALOOM_RESTRICT sums, int rows, int lanes, float scale,
                 std::uint16_t* VISTALOOM_RESTRICT target, std::ptrdiff_t stride) {
    for (int y = 0; y < rows; ++y) {
        const std::int32_t* row = sums + y * kLanes;
        std::uint16_t* out = target + y * stride;
        for (int lane = 0; lane < lanes; ++lane) {
            out[lane] = static_cast<std::uint16_t>(static_cast<float>(row[lane]) * scale + 0.5f);
        }
    }
}

// The part of the image one blur computes: the output window, and the
// columns of the 16-bit intermediate (the window's plus the kernel's reach)
// that the horizontal pass reads.
struct BlurRegion {
    CropRect window;
    int first_column = 0;
    int end_column = 0;

    BlurRegion(CropRect output, int source_width, int radius)
        : window(output),
          first_column(std::max(0, output.x - radius)),
          end_column(std::min(source_width, output.x + output.width + radius)) {}
    int columns() const { return end_column - first_column; }
    std::ptrdiff_t stride() const { return 3 * static_cast<std::ptrdiff_t>(columns()); }
};

void blur_columns(ImageView source, const BoxPlan& plan, const BlurRegion& region,
                  std::uint16_t* target, int begin, int end) {
    const int rows = region.window.height;
    const int padded = rows + 2 * plan.total_radius;
    BlockBuffers buffers(padded);
    const float scale =
        static_cast<float>(static_cast<double>(1 << plan.fraction_bits) / plan.product);
    // Copied to locals: the int32 blocks written below could otherwise
    // alias these ints and force a reload on every sample.
    const int first_row = region.window.y - plan.total_radius;
    const int first_column = region.first_column;
    const int end_column = region.end_column;
    const std::ptrdiff_t stride = region.stride();
    for (int strip = begin; strip < end; ++strip) {
        const int x0 = first_column + strip * kBlockPixels;
        const int lanes = 3 * std::min(kBlockPixels, end_column - x0);
        for (int p = 0; p < padded; ++p) {
            const int y = std::clamp(first_row + p, 0, source.height - 1);
            const std::uint8_t* from = source.row(y) + 3 * x0;
            std::int32_t* to = buffers.a.get() + p * kLanes;
            for (int lane = 0; lane < lanes; ++lane) to[lane] = from[lane];
            for (int lane = lanes; lane < kLanes; ++lane) to[lane] = 0;
        }
        const std::int32_t* sums = filter_block(plan, rows, buffers.a.get(), buffers.b.get());
        store_fixed(sums, rows, lanes, scale, target + 3 * (x0 - first_column), stride);
    }
}

// Scales a whole block of sums to rounded, clipped bytes in one vectorised sweep.
VISTALOOM_CPU_CLONES
void store_bytes(const std::int32_t* VISTALOOM_RESTRICT sums, int positions, float scale,
                 std::uint8_t* VISTALOOM_RESTRICT target) {
    for (int i = 0; i < positions * kLanes; ++i) {
        const float value = static_cast<float>(sums[i]) * scale + 0.5f;
        target[i] = static_cast<std::uint8_t>(std::min(value, 255.0f));
    }
}

// Horizontal direction: 16-bit fixed point back to 8 bits, band by band.
void blur_rows(const std::uint16_t* fixed, const BoxPlan& plan, const BlurRegion& region,
               int source_width, RgbImage& target, int begin, int end) {
    const int width = target.width();
    const int padded = width + 2 * plan.total_radius;
    BlockBuffers buffers(padded);
    auto bytes = std::make_unique_for_overwrite<std::uint8_t[]>(width * kLanes);
    const float scale =
        static_cast<float>(1.0 / (static_cast<double>(1 << plan.fraction_bits) * plan.product));
    // Locals for the same reason as in blur_columns.
    const int first_x = region.window.x - plan.total_radius;
    const int first_column = region.first_column;
    const std::ptrdiff_t stride = region.stride();
    const int height = target.height();
    for (int band = begin; band < end; ++band) {
        const int y0 = band * kBlockPixels;
        const int rows = std::min(kBlockPixels, height - y0);
        std::int32_t* block = buffers.a.get();
        for (int p = 0; p < padded; ++p) {
            const int x = std::clamp(first_x + p, 0, source_width - 1);
            const std::uint16_t* column = fixed + 3 * (x - first_column) + y0 * stride;
            std::int32_t* to = block + p * kLanes;
            for (int r = 0; r < rows; ++r) {
                const std::uint16_t* from = column + r * stride;
                to[3 * r] = from[0];
                to[3 * r + 1] = from[1];
                to[3 * r + 2] = from[2];
            }
            for (int lane = 3 * rows; lane < kLanes; ++lane) to[lane] = 0;
        }
        const std::int32_t* sums = filter_block(plan, width, buffers.a.get(), buffers.b.get());
        store_bytes(sums, width, scale, bytes.get());
        for (int r = 0; r < rows; ++r) {
            std::uint8_t* out = target.row(y0 + r);
            const std::uint8_t* from = bytes.get() + 3 * r;
            for (int x = 0; x < width; ++x) {
                out[3 * x] = from[x * kLanes];
                out[3 * x + 1] = from[x * kLanes + 1];
                out[3 * x + 2] = from[x * kLanes + 2];
            }
        }
    }
}

}  // namespace

RgbImage gaussian_blur(ImageView source, double sigma) {
    return gaussian_blur(source, sigma, CropRect{0, 0, source.width, source.height});
}

RgbImage gaussian_blur(ImageView source, double sigma, CropRect window) {
    if (std::isinf(sigma)) throw std::invalid_argument("the blur's sigma must be finite");
    if (window.x < 0 || window.y < 0 || window.width < 0 || window.height < 0 ||
        window.width > source.width - window.x || window.height > source.height - window.y) {
        throw std::invalid_argument("blur window lies outside the image");
    }
    const ImageView part = source.crop(window.x, window.y, window.width, window.height);
    if (!(sigma > 0) || window.width == 0 || window.height == 0) return copy_pixels(part);
    sigma = std::min(sigma, kMaxBlurSigma);
    const BoxPlan plan = sigma < kSampledBelowSigma ? plan_taps(sigma) : plan_boxes(sigma);
    if (!plan.fits) {
        // Gaussians compose by adding variances: two blurs of sigma / √2
        // make one of sigma, each small enough for 32-bit sums.
        const double half = sigma / std::sqrt(2.0);
        const RgbImage once = gaussian_blur(source, half);
        return gaussian_blur(once.view(), half, window);
    }
    if (plan.total_radius == 0) return copy_pixels(part);

    const BlurRegion region(window, source.width, plan.total_radius);
    const std::size_t samples = static_cast<std::size_t>(region.stride()) * window.height;
    const PixelBuffer fixed_storage = allocate_pixels(samples * sizeof(std::uint16_t));
    auto* fixed_samples = reinterpret_cast<std::uint16_t*>(fixed_storage.get());
    const int strips = (region.columns() + kBlockPixels - 1) / kBlockPixels;
    parallel_for(strips, [&](int begin, int end) {
        blur_columns(source, plan, region, fixed_samples, begin, end);
    }, 1);

    RgbImage result(window.width, window.height);
    const int bands = (window.height + kBlockPixels - 1) / kBlockPixels;
    parallel_for(bands, [&](int begin, int end) {
        blur_rows(fixed_samples, plan, region, source.width, result, begin, end);
    }, 1);
    return result;
}

}  // namespace vistaloom
