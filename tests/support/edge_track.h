// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <algorithm>
#include <cmath>
#include <span>

#include <vistaloom/frame.h>

namespace vistaloom::test_support {

// Where along row `y` of `frame` its green values first rise through
// `level`, interpolated between the two pixels either side: the sub-pixel
// column of a dark-to-light edge (pixel x covers columns x to x + 1).
inline double edge_column(const Frame& frame, int y, double level) {
    const std::uint8_t* row = frame.data() + y * frame.stride();
    for (int x = 0; x + 1 < frame.width(); ++x) {
        const double left = row[3 * x + 1], right = row[3 * (x + 1) + 1];
        if (left < level && right >= level) return x + 0.5 + (level - left) / (right - left);
    }
    return NAN;
}

// The largest distance of `positions` (one per frame, evenly spaced in
// time) from their least-squares straight line: how far a moving edge
// steps off the glide it should make.
inline double deviation_from_line(std::span<const double> positions) {
    const double n = static_cast<double>(positions.size());
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const double x = static_cast<double>(i);
        sx += x, sy += positions[i], sxx += x * x, sxy += x * positions[i];
    }
    const double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    const double offset = (sy - slope * sx) / n;
    double worst = 0;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        worst = std::max(worst, std::abs(positions[i] - (offset + slope * static_cast<double>(i))));
    }
    return worst;
}

// A frame dark (40) at the left and light (220) at the right, rising
// evenly over the 8 pixels around column `edge`, where it crosses 130: a
// ramp that a bilinear zoom keeps straight, so edge_column finds it to a
// few hundredths of a pixel.
inline FramePtr edge_frame(int width, int height, int edge) {
    RgbImage image(width, height);
    for (int x = 0; x < width; ++x) {
        const double rise = std::clamp((x + 0.5 - (edge - 4)) / 8, 0.0, 1.0);
        const auto value = static_cast<std::uint8_t>(std::lround(40 + 180 * rise));
        for (int y = 0; y < height; ++y) std::fill_n(image.row(y) + 3 * x, 3, value);
    }
    return make_frame(std::move(image));
}

}  // namespace vistaloom::test_support
