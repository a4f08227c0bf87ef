// SPDX-License-Identifier: GPL-2.0-or-later
#include "text_area.h"

#include <algorithm>

namespace vistaloom {
namespace {

// a × numerator / denominator, rounded down, up or to the nearest, in 64 bits.
int scaled_down(int a, int numerator, int denominator) {
    return static_cast<int>(static_cast<long long>(a) * numerator / denominator);
}
int scaled_up(int a, int numerator, int denominator) {
    return static_cast<int>((static_cast<long long>(a) * numerator + denominator - 1) / denominator);
}
int scaled_nearest(int a, int numerator, int denominator) {
    return static_cast<int>((static_cast<long long>(a) * numerator + denominator / 2) / denominator);
}

// Edges rounded inwards, so the free area never reaches into a covered one.
CropRect free_area(int width, int height) {
    if (static_cast<long long>(width) * 16 == static_cast<long long>(height) * 9) {
        // Reels and TikTok cover about 14 % at the top, up to 35 % at the
        // bottom and a column of buttons at the right.
        const int left = scaled_up(width, 120, 1080), right = scaled_down(width, 960, 1080);
        const int top = scaled_up(height, 270, 1920), bottom = scaled_down(height, 1250, 1920);
        return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
    }
    const int side = scaled_up(width, 5, 100);
    const int top = scaled_up(height, 5, 100);
    const int bottom = height - scaled_up(height, 10, 100);
    return {side, top, std::max(0, width - 2 * side), std::max(0, bottom - top)};
}

}  // namespace

TextArea text_area(int canvas_width, int canvas_height) {
    const int short_side = std::min(canvas_width, canvas_height);
    TextArea area;
    area.free = free_area(canvas_width, canvas_height);
    area.caption_size = std::max(1, scaled_nearest(short_side, 60, 1000));
    area.smallest_caption_size = std::max(1, scaled_up(short_side, 45, 1000));
    area.date_size = std::max(1, scaled_nearest(short_side, 35, 1000));
    return area;
}

}  // namespace vistaloom
