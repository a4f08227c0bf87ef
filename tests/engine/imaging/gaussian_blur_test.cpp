// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "gaussian_blur.h"
#include "support/test_images.h"

namespace vistaloom {
namespace {

// Exact separable Gaussian in double precision, edge pixels repeated, as the
// blur's reference. Returned unrounded so the error is measured exactly.
std::vector<double> reference_blur(ImageView source, double sigma) {
    const int radius = static_cast<int>(std::ceil(5 * sigma));
    std::vector<double> weights(2 * radius + 1);
    double total = 0;
    for (int k = -radius; k <= radius; ++k) {
        weights[k + radius] = std::exp(-0.5 * k * k / (sigma * sigma));
        total += weights[k + radius];
    }
    for (double& w : weights) w /= total;

    const int w = source.width, h = source.height;
    std::vector<double> across(static_cast<std::size_t>(w) * h * 3), result(across.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                double sum = 0;
                for (int k = -radius; k <= radius; ++k)
                    sum += weights[k + radius] * source.row(y)[3 * std::clamp(x + k, 0, w - 1) + c];
                across[(static_cast<std::size_t>(y) * w + x) * 3 + c] = sum;
            }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                double sum = 0;
                for (int k = -radius; k <= radius; ++k)
                    sum += weights[k + radius] *
                           across[(static_cast<std::size_t>(std::clamp(y + k, 0, h - 1)) * w + x) * 3 + c];
                result[(static_cast<std::size_t>(y) * w + x) * 3 + c] = sum;
            }
    return result;
}

struct BlurErrorCase {
    double sigma;
    int width;
    int height;
};

void PrintTo(const BlurErrorCase& c, std::ostream* os) {
    *os << "sigma " << c.sigma << " on " << c.width << "x" << c.height;
}

class BlurAgainstExactGaussian : public testing::TestWithParam<BlurErrorCase> {};

// Sizes are deliberately not multiples of the kernel's 16-pixel blocks and
// not square, so a mix-up of rows, columns or strides shows.
TEST_P(BlurAgainstExactGaussian, MeanErrorInTheInteriorStaysUnderOneLevel) {
    const auto [sigma, width, height] = GetParam();
    const RgbImage photo = test_support::photo_like(width, height);
    const RgbImage blurred = gaussian_blur(photo.view(), sigma);
    ASSERT_EQ(blurred.width(), width);
    ASSERT_EQ(blurred.height(), height);
    const std::vector<double> exact = reference_blur(photo.view(), sigma);

    const int margin = std::min(static_cast<int>(3 * sigma), std::min(width, height) / 4);
    double error_sum = 0, worst = 0;
    long count = 0;
    for (int y = margin; y < height - margin; ++y)
        for (int x = margin; x < width - margin; ++x)
            for (int c = 0; c < 3; ++c) {
                const double error =
                    std::abs(blurred.row(y)[3 * x + c] - exact[(static_cast<std::size_t>(y) * width + x) * 3 + c]);
                error_sum += error;
                worst = std::max(worst, error);
                ++count;
            }
    const double mean = error_sum / count;
    std::cout << "blur sigma " << sigma << ": mean error " << mean << " levels, worst " << worst << "\n";
    EXPECT_LT(mean, 1.0);
    EXPECT_LT(worst, 8.0);
}

INSTANTIATE_TEST_SUITE_P(Sigmas, BlurAgainstExactGaussian,
                         testing::Values(BlurErrorCase{1, 75, 61}, BlurErrorCase{2, 75, 61},
                                         BlurErrorCase{5, 121, 97}, BlurErrorCase{20, 250, 190},
                                         BlurErrorCase{30, 250, 190},
                                         // Large enough that the blur is done as two smaller ones.
                                         BlurErrorCase{100, 120, 100}),
                         [](const testing::TestParamInfo<BlurErrorCase>& info) {
                             return "sigma_" + std::to_string(static_cast<int>(info.param.sigma));
                         });

TEST(GaussianBlur, KeepsUniformImagesExactlyUniform) {
    for (std::uint8_t level : {0, 1, 127, 254, 255}) {
        for (double sigma : {0.7, 3.0, 20.0, 29.0, 150.0}) {
            const RgbImage flat = RgbImage::filled(37, 53, level);
            const RgbImage blurred = gaussian_blur(flat.view(), sigma);
            ASSERT_TRUE(std::ranges::all_of(blurred.bytes(), [&](auto v) { return v == level; }))
                << "level " << int(level) << " sigma " << sigma;
        }
    }
}

TEST(GaussianBlur, ImagesSmallerThanTheKernelRepeatTheirEdges) {
    // A single pixel, a single row and a single column, each far smaller
    // than a sigma-20 kernel: edges repeat, so one pixel stays as it is and
    // a two-colour row keeps its colours in order.
    RgbImage dot(1, 1);
    dot.data()[0] = 10, dot.data()[1] = 200, dot.data()[2] = 77;
    const RgbImage dot_blurred = gaussian_blur(dot.view(), 20);
    EXPECT_EQ(std::vector<std::uint8_t>(dot_blurred.bytes().begin(), dot_blurred.bytes().end()),
              (std::vector<std::uint8_t>{10, 200, 77}));

    RgbImage row(6, 1);
    for (int x = 0; x < 6; ++x) std::fill_n(row.row(0) + 3 * x, 3, x < 3 ? 0 : 240);
    const RgbImage row_blurred = gaussian_blur(row.view(), 20);
    EXPECT_LT(row_blurred.row(0)[0], row_blurred.row(0)[15]);
    EXPECT_EQ(row_blurred.row(0)[0] + row_blurred.row(0)[15], 240);
}

TEST(GaussianBlur, HugeSigmaIsCappedAndInfiniteIsRefused) {
    const RgbImage photo = test_support::photo_like(23, 9);
    const RgbImage capped = gaussian_blur(photo.view(), kMaxBlurSigma);
    EXPECT_TRUE(std::ranges::equal(gaussian_blur(photo.view(), 1e12).bytes(), capped.bytes()));
    EXPECT_THROW(gaussian_blur(photo.view(), std::numeric_limits<double>::infinity()), std::invalid_argument);
}

TEST(GaussianBlur, NonPositiveSigmaReturnsAnUnchangedCopy) {
    const RgbImage photo = test_support::photo_like(19, 7);
    for (double sigma : {0.0, -3.0, std::numeric_limits<double>::quiet_NaN()}) {
        const RgbImage same = gaussian_blur(photo.view(), sigma);
        EXPECT_TRUE(std::ranges::equal(same.bytes(), photo.bytes()));
        EXPECT_NE(same.data(), photo.data());
    }
}

TEST(GaussianBlur, AWindowEqualsTheSameRegionOfTheWholeBlur) {
    const RgbImage photo = test_support::photo_like(150, 97);
    const std::vector<CropRect> windows = {
        {0, 0, 150, 97}, {0, 0, 150, 20}, {0, 70, 150, 27}, {40, 0, 30, 97},
        {149, 96, 1, 1}, {33, 17, 61, 45}, {0, 50, 7, 1}};
    for (double sigma : {1.0, 5.0, 20.0, 150.0}) {
        const RgbImage whole = gaussian_blur(photo.view(), sigma);
        for (const CropRect& w : windows) {
            const RgbImage part = gaussian_blur(photo.view(), sigma, w);
            ASSERT_EQ(part.width(), w.width);
            ASSERT_EQ(part.height(), w.height);
            for (int y = 0; y < w.height; ++y) {
                ASSERT_TRUE(std::equal(part.row(y), part.row(y) + part.stride(), whole.row(w.y + y) + 3 * w.x))
                    << "sigma " << sigma << " window " << w.x << "," << w.y << " " << w.width << "x"
                    << w.height << " row " << y;
            }
        }
    }
    EXPECT_THROW(gaussian_blur(photo.view(), 5, CropRect{100, 0, 51, 10}), std::invalid_argument);
    EXPECT_THROW(gaussian_blur(photo.view(), 5, CropRect{0, -1, 10, 10}), std::invalid_argument);
}

TEST(GaussianBlur, ReadsThroughAStridedView) {
    // A crop of a larger image has rows farther apart than its width.
    const RgbImage photo = test_support::photo_like(64, 40);
    const ImageView window = photo.view().crop(5, 3, 33, 30);
    RgbImage packed(33, 30);
    for (int y = 0; y < 30; ++y) std::copy_n(window.row(y), 3 * 33, packed.row(y));
    const RgbImage from_view = gaussian_blur(window, 4);
    const RgbImage from_packed = gaussian_blur(packed.view(), 4);
    EXPECT_TRUE(std::ranges::equal(from_view.bytes(), from_packed.bytes()));
}

}  // namespace
}  // namespace vistaloom
