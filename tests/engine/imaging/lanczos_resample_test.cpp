// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "lanczos_resample.h"
#include "support/test_images.h"

namespace vistaloom {
namespace {

// A plain double-precision Lanczos-3: centres aligned, widened when
// reducing, edge samples repeated, weights normalised per output.
std::vector<double> reference_weights_1d(const std::vector<double>& line, int target) {
    const int source = static_cast<int>(line.size());
    const double scale = static_cast<double>(source) / target;
    const double stretch = std::max(1.0, scale);
    std::vector<double> out(target);
    for (int i = 0; i < target; ++i) {
        const double centre = (i + 0.5) * scale - 0.5;
        double sum = 0, total = 0;
        for (int j = static_cast<int>(std::floor(centre - 3 * stretch)) - 1;
             j <= static_cast<int>(std::ceil(centre + 3 * stretch)) + 1; ++j) {
            const double x = (j - centre) / stretch;
            double weight = 0;
            if (x == 0) weight = 1;
            else if (std::abs(x) < 3)
                weight = 3 * std::sin(std::numbers::pi * x) * std::sin(std::numbers::pi * x / 3) /
                         (std::numbers::pi * std::numbers::pi * x * x);
            sum += weight * line[std::clamp(j, 0, source - 1)];
            total += weight;
        }
        out[i] = sum / total;
    }
    return out;
}

RgbImage reference_lanczos(const RgbImage& source, int target_width, int target_height) {
    const int w = source.width(), h = source.height();
    // Columns first, then rows, all in double.
    std::vector<std::vector<double>> across(h * 3);
    for (int y = 0; y < h; ++y)
        for (int c = 0; c < 3; ++c) {
            std::vector<double> line(w);
            for (int x = 0; x < w; ++x) line[x] = source.row(y)[3 * x + c];
            across[y * 3 + c] = reference_weights_1d(line, target_width);
        }
    RgbImage result(target_width, target_height);
    for (int x = 0; x < target_width; ++x)
        for (int c = 0; c < 3; ++c) {
            std::vector<double> line(h);
            for (int y = 0; y < h; ++y) line[y] = across[y * 3 + c][x];
            const std::vector<double> down = reference_weights_1d(line, target_height);
            for (int y = 0; y < target_height; ++y)
                result.row(y)[3 * x + c] = static_cast<std::uint8_t>(std::clamp(std::round(down[y]), 0.0, 255.0));
        }
    return result;
}

struct ResizeCase {
    const char* name;
    int source_width, source_height, target_width, target_height;
};

void PrintTo(const ResizeCase& c, std::ostream* os) {
    *os << c.source_width << "x" << c.source_height << " -> " << c.target_width << "x" << c.target_height;
}

class LanczosAgainstReference : public testing::TestWithParam<ResizeCase> {};

TEST_P(LanczosAgainstReference, StaysWithinOneLevel) {
    const ResizeCase& c = GetParam();
    const RgbImage source = test_support::photo_like(c.source_width, c.source_height);
    const RgbImage result = resample_lanczos(source.view(), c.target_width, c.target_height);
    ASSERT_EQ(result.width(), c.target_width);
    ASSERT_EQ(result.height(), c.target_height);
    const RgbImage expected = reference_lanczos(source, c.target_width, c.target_height);
    int worst = 0;
    for (std::size_t i = 0; i < result.size_bytes(); ++i) {
        worst = std::max(worst, std::abs(result.data()[i] - expected.data()[i]));
    }
    EXPECT_LE(worst, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, LanczosAgainstReference,
    testing::Values(ResizeCase{"reduce", 97, 83, 26, 22}, ResizeCase{"reduce_by_non_integer", 40, 31, 17, 13},
                    ResizeCase{"enlarge", 13, 9, 41, 29}, ResizeCase{"wider_but_shorter", 20, 60, 55, 18},
                    ResizeCase{"same_width", 24, 50, 24, 31}, ResizeCase{"to_one_pixel", 9, 7, 1, 1},
                    ResizeCase{"from_one_row", 11, 1, 30, 12}),
    [](const testing::TestParamInfo<ResizeCase>& info) { return info.param.name; });

TEST(LanczosResample, WindowEqualsTheSameRegionOfTheFullResize) {
    const RgbImage source = test_support::photo_like(57, 33);
    struct Target { int width, height; CropRect window; };
    for (const Target& t : {Target{120, 70, {0, 0, 120, 70}}, Target{120, 70, {13, 5, 40, 61}},
                            Target{120, 70, {119, 69, 1, 1}}, Target{20, 11, {3, 2, 9, 9}},
                            Target{57, 90, {0, 30, 57, 30}}}) {
        const RgbImage full = resample_lanczos(source.view(), t.width, t.height);
        const RgbImage part = resample_lanczos(source.view(), t.width, t.height, t.window);
        ASSERT_EQ(part.width(), t.window.width);
        ASSERT_EQ(part.height(), t.window.height);
        for (int y = 0; y < t.window.height; ++y) {
            ASSERT_TRUE(std::equal(part.row(y), part.row(y) + part.stride(),
                                   full.row(t.window.y + y) + 3 * t.window.x))
                << "target " << t.width << "x" << t.height << " window at " << t.window.x << ","
                << t.window.y << " row " << y;
        }
    }
}

TEST(LanczosResample, AWindowOfAHugeEnlargementCostsOnlyTheWindow) {
    // A 5000 × 1 banner enlarged to cover 1080 × 1920 would be 9,600,000
    // pixels wide; only the window's columns are made.
    const RgbImage banner = test_support::photo_like(5000, 1);
    const RgbImage part = resample_lanczos(banner.view(), 9'600'000, 1920, {4'799'460, 0, 1080, 1920});
    EXPECT_EQ(part.width(), 1080);
    EXPECT_EQ(part.height(), 1920);
    // One source row: every output row is the same.
    EXPECT_TRUE(std::equal(part.row(0), part.row(0) + part.stride(), part.row(1919)));
}

TEST(LanczosResample, KeepsUniformImagesExactlyUniform) {
    // Weights of every output sum to exactly one, so flat colour neither
    // brightens nor darkens, at the extremes as well.
    for (std::uint8_t level : {0, 1, 77, 254, 255}) {
        for (auto [w, h, tw, th] : {std::array{4000, 3, 1080, 7}, std::array{7, 3, 1920, 1081}, std::array{245, 9, 1080, 5}}) {
            const RgbImage flat = RgbImage::filled(w, h, level);
            const RgbImage resized = resample_lanczos(flat.view(), tw, th);
            ASSERT_TRUE(std::ranges::all_of(resized.bytes(), [&](auto v) { return v == level; }))
                << int(level) << " " << w << "x" << h << " -> " << tw << "x" << th;
        }
    }
}

TEST(LanczosResample, SameSizeReturnsThePixelsUnchanged) {
    const RgbImage source = test_support::photo_like(31, 17);
    const RgbImage same = resample_lanczos(source.view(), 31, 17);
    EXPECT_TRUE(std::ranges::equal(same.bytes(), source.bytes()));
}

TEST(LanczosResample, AnAxisOfUnchangedSizeKeepsItsValuesExactly) {
    // Identical rows enlarged in height only: every output row must be the
    // source row, byte for byte (weights sum to one, columns untouched).
    const RgbImage line = test_support::photo_like(31, 1);
    RgbImage stripes(31, 3);
    for (int y = 0; y < 3; ++y) std::copy_n(line.row(0), line.stride(), stripes.row(y));
    const RgbImage taller = resample_lanczos(stripes.view(), 31, 8);
    for (int y = 0; y < 8; ++y) {
        EXPECT_TRUE(std::equal(taller.row(y), taller.row(y) + taller.stride(), line.row(0))) << "row " << y;
    }
}

TEST(LanczosResample, RefusesEmptySizesAndWindowsOutsideTheTarget) {
    const RgbImage source = test_support::photo_like(8, 8);
    EXPECT_THROW(resample_lanczos(source.view(), 0, 5), std::invalid_argument);
    EXPECT_THROW(resample_lanczos(source.view(), 5, 0), std::invalid_argument);
    EXPECT_THROW(resample_lanczos(ImageView{}, 5, 5), std::invalid_argument);
    EXPECT_THROW(resample_lanczos(source.view(), 10, 10, {5, 5, 6, 5}), std::invalid_argument);
    EXPECT_THROW(resample_lanczos(source.view(), 10, 10, {-1, 0, 5, 5}), std::invalid_argument);
    EXPECT_THROW(resample_lanczos(source.view(), 10, 10, {0, 0, 0, 5}), std::invalid_argument);
}

}  // namespace
}  // namespace vistaloom
