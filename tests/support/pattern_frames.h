// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <span>
#include <stdexcept>

#include <vistaloom/frame.h>

namespace vistaloom::test_support {

// A frame of random values: any misplaced or mis-weighted pixel shows.
inline RgbImage random_image(int width, int height, unsigned seed) {
    RgbImage image(width, height);
    std::mt19937 random(seed);
    for (auto& value : image.bytes()) value = static_cast<std::uint8_t>(random());
    return image;
}

inline FramePtr random_frame(int width, int height, unsigned seed) {
    return make_frame(random_image(width, height, seed));
}

inline FramePtr uniform_frame(int width, int height, std::uint8_t value) {
    return make_frame(RgbImage::filled(width, height, value));
}

inline bool same_pixels(const ImageView& a, const ImageView& b) {
    if (a.width != b.width || a.height != b.height) return false;
    for (int y = 0; y < a.height; ++y) {
        for (int i = 0; i < 3 * a.width; ++i) {
            if (a.row(y)[i] != b.row(y)[i]) return false;
        }
    }
    return true;
}

// How far two pictures of the same size are apart, in levels per byte.
struct PixelDifference {
    double mean = 0;
    int max = 0;
};

inline PixelDifference pixel_difference(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
    if (a.size() != b.size() || a.empty()) throw std::invalid_argument("pictures of different sizes");
    long long sum = 0;
    int max = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const int d = std::abs(int(a[i]) - int(b[i]));
        sum += d;
        max = std::max(max, d);
    }
    return {static_cast<double>(sum) / a.size(), max};
}

}  // namespace vistaloom::test_support
