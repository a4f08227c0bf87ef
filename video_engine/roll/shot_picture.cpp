// SPDX-License-Identifier: GPL-2.0-or-later
#include "shot_picture.h"

#include <algorithm>
#include <array>
#include <bit>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vistaloom {
namespace {

// Measures a reduced RGB picture for the grouping of shots and the telling of screenshots.
// picture_features makes the grey picture once and takes the sharpness, the clipped share and the
// difference hash from it; only the share of flat colours is counted on the RGB pixels.
// hash_distance compares two such hashes, while has_screen_shape needs no pixels, just the size.
constexpr std::size_t kFewColours = 8;

std::vector<int> grey_pixels(ImageView picture) {
    std::vector<int> grey(static_cast<std::size_t>(picture.width) * picture.height);
    for (int y = 0; y < picture.height; ++y) {
        const std::uint8_t* row = picture.row(y);
        for (int x = 0; x < picture.width; ++x) {
            const std::uint8_t* pixel = row + 3 * x;
            // The weights add up to 256, so the shift brings the sum back to 0–255: white gives
            // 255 * 256 >> 8 = 255.
            grey[static_cast<std::size_t>(y) * picture.width + x] = (77 * pixel[0] + 150 * pixel[1] + 29 * pixel[2]) >> 8;
        }
    }
    return grey;
}

// Variance as the mean of the squares less the square of the mean, so one pass is enough. The
// outermost pixels lack a neighbour and are left out, hence the least side of 3.
double laplacian_variance(const std::vector<int>& grey, int width, int height) {
    if (width < 3 || height < 3) return 0;
    double sum = 0, squares = 0;
    for (int y = 1; y + 1 < height; ++y) {
        const int* row = grey.data() + static_cast<std::size_t>(y) * width;
        for (int x = 1; x + 1 < width; ++x) {
            // Zero on flat areas and even slopes (10, 20, 30 across), large at edges: a lone 100
            // on black gives -400. Blur flattens these values and so lowers their variance.
            const double value = row[x - 1] + row[x + 1] + row[x - width] + row[x + width] - 4 * row[x];
            sum += value;
            squares += value * value;
        }
    }
    const double count = double(width - 2) * (height - 2);
    const double mean = sum / count;
    return squares / count - mean * mean;
}

// Box means of a 9 × 8 grid, each cell compared with the one to its right.
std::uint64_t difference_hash(const std::vector<int>& grey, int width, int height) {
    std::array<double, 9 * 8> cells{};
    for (int cy = 0; cy < 8; ++cy) {
        // Integer bounds make the cells meet without gaps. The max keeps a cell at least one pixel
        // wide when the picture is smaller than the grid, where the mean would otherwise divide by
        // zero.
        const int y0 = cy * height / 8, y1 = std::max(y0 + 1, (cy + 1) * height / 8);
        for (int cx = 0; cx < 9; ++cx) {
            const int x0 = cx * width / 9, x1 = std::max(x0 + 1, (cx + 1) * width / 9);
            double sum = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) sum += grey[static_cast<std::size_t>(y) * width + x];
            cells[static_cast<std::size_t>(cy * 9 + cx)] = sum / ((y1 - y0) * (x1 - x0));
        }
    }
    // The top left comparison ends in the highest bit. Equal cells give 0, so a picture of one
    // flat colour hashes to 0.
    std::uint64_t hash = 0;
    for (int cy = 0; cy < 8; ++cy)
        for (int cx = 0; cx < 8; ++cx)
            hash = hash << 1 | (cells[static_cast<std::size_t>(cy * 9 + cx)] < cells[static_cast<std::size_t>(cy * 9 + cx + 1)]);
    return hash;
}

// The share of the pixels that the few commonest colours cover: most of a
// screen's picture is a handful of flat colours, while even a blurred
// photo spreads over thousands of shades.
double flat_share(ImageView picture) {
    std::unordered_map<std::uint32_t, std::size_t> counts;
    for (int y = 0; y < picture.height; ++y) {
        const std::uint8_t* row = picture.row(y);
        for (int x = 0; x < picture.width; ++x) {
            const std::uint8_t* pixel = row + 3 * x;
            // Colours count as the same only when all three channels match exactly.
            ++counts[std::uint32_t(pixel[0]) << 16 | std::uint32_t(pixel[1]) << 8 | pixel[2]];
        }
    }
    std::vector<std::size_t> sorted;
    sorted.reserve(counts.size());
    for (const auto& [colour, count] : counts) sorted.push_back(count);
    // A picture may hold fewer than eight colours; then all of them are summed and the share is 1.
    const std::size_t few = std::min<std::size_t>(kFewColours, sorted.size());
    std::partial_sort(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(few), sorted.end(), std::greater<>());
    std::size_t covered = 0;
    for (std::size_t i = 0; i < few; ++i) covered += sorted[i];
    return double(covered) / (double(picture.width) * picture.height);
}

}  // namespace

PictureFeatures picture_features(ImageView picture) {
    // An empty picture would make the shares below divide by zero.
    if (picture.width <= 0 || picture.height <= 0) return {};
    const std::vector<int> grey = grey_pixels(picture);
    const auto clipped = std::ranges::count_if(grey, [](int value) { return value <= 8 || value >= 247; });
    // The order here must follow the fields of PictureFeatures.
    return {laplacian_variance(grey, picture.width, picture.height), double(clipped) / double(grey.size()),
            flat_share(picture), difference_hash(grey, picture.width, picture.height)};
}

int hash_distance(std::uint64_t a, std::uint64_t b) { return std::popcount(a ^ b); }

bool has_screen_shape(int width, int height) {
    const auto [short_side, long_side] = std::minmax(width, height);
    // Phones, held either way: their screens' short sides in pixels.
    constexpr std::array kPhoneWidths = {640, 720, 750, 828, 1080, 1125, 1170, 1179, 1242, 1284, 1290, 1440};
    // The ratio of 1.7 in whole numbers: 1080 × 1920 passes with 19200 against 18360, while 750 ×
    // 1000 fails with 10000 against 12750 and goes on to the table.
    if (std::ranges::find(kPhoneWidths, short_side) != kPhoneWidths.end() && long_side * 10 >= short_side * 17)
        return true;
    // Computers' and tablets' screens.
    constexpr std::array<std::pair<int, int>, 16> kScreens = {{
        {768, 1024}, {768, 1366}, {800, 1280}, {900, 1440}, {900, 1600}, {1050, 1680}, {1080, 1920},
        {1200, 1920}, {1440, 2560}, {1536, 2048}, {1600, 2560}, {1664, 2560}, {1800, 2880}, {1964, 3024},
        {2160, 3840}, {2234, 3456},
    }};
    // The table's pairs hold the short side first, as the pair sought does, so a screen matches
    // held either way, but only at its exact size.
    return std::ranges::find(kScreens, std::pair{short_side, long_side}) != kScreens.end();
}

}  // namespace vistaloom
