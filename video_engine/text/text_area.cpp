// SPDX-License-Identifier: GPL-2.0-or-later
#include "text_area.h"

#include <algorithm>

namespace vistaloom {
namespace {

// a × numerator / denominator, rounded down, up or to the nearest, in 64 bits.
int scaled_down(int a, int numerator, int denominator) {
    // The cast comes before the multiplication, so the product can't overflow an int; division
    // drops the fraction, which rounds down only while `a * numerator` isn't negative.
    return static_cast<int>(static_cast<long long>(a) * numerator / denominator);
}
int scaled_up(int a, int numerator, int denominator) {
    return static_cast<int>((static_cast<long long>(a) * numerator + denominator - 1) / denominator);
}
int scaled_nearest(int a, int numerator, int denominator) {
    return static_cast<int>((static_cast<long long>(a) * numerator + denominator / 2) / denominator);
}

constexpr int MARGINS_WIDTH = 1080;
constexpr int MARGINS_HEIGHT = 1920;

// Edges rounded inwards, so the free area never reaches into a covered one.
CropRect free_area(int width, int height, const CoveredMargins& covered) {
    // Cross-multiplied, so the test is exact: 720 × 1280 passes (11520 on both sides), while 540 ×
    // 961 (8640 against 8649) takes the percentages below, where `covered` has no effect.
    if (static_cast<long long>(width) * 16 == static_cast<long long>(height) * 9) {
        const int left = scaled_up(width, covered.left, MARGINS_WIDTH);
        const int right = scaled_down(width, MARGINS_WIDTH - covered.right, MARGINS_WIDTH);
        const int top = scaled_up(height, covered.top, MARGINS_HEIGHT);
        // At 1280 high, a bottom edge of 1250 in 1920 falls at 833.33 and becomes 833.
        const int bottom = scaled_down(height, MARGINS_HEIGHT - covered.bottom, MARGINS_HEIGHT);
        // Margins that meet or cross give a size of 0, for which the set_ functions return no
        // text.
        return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
    }
    const int side = scaled_up(width, 5, 100);
    const int top = scaled_up(height, 5, 100);
    const int bottom = height - scaled_up(height, 10, 100);
    return {side, top, std::max(0, width - 2 * side), std::max(0, bottom - top)};
}

}  // namespace

TextArea text_area(int canvas_width, int canvas_height, const CoveredMargins& covered) {
    const int short_side = std::min(canvas_width, canvas_height);
    TextArea area;
    area.free = free_area(canvas_width, canvas_height, covered);
    // Must precede text_sizes(), which reads it: left at 0, both caption sizes would come out as 1
    // pixel.
    area.short_side = short_side;
    const TextSizes caption = text_sizes(area, 60, 45);
    area.caption_size = caption.size;
    area.smallest_caption_size = caption.smallest;
    area.date_size = std::max(1, scaled_nearest(short_side, 35, 1000));
    return area;
}

TextSizes text_sizes(const TextArea& area, int size_per_mille, int smallest_per_mille) {
    // A short side of 1080 at 60 and 45 gives 65 (from 64.8) and 49 (from 48.6). On a tiny canvas
    // the smallest can exceed the size (30 at 45 and 34 gives 1 and 2), so BlockFitter::fit()
    // takes the lesser.
    return {std::max(1, scaled_nearest(area.short_side, size_per_mille, 1000)),
            std::max(1, scaled_up(area.short_side, smallest_per_mille, 1000))};
}

TextSizes caption_sizes(const TextArea& area, CaptionSize size) {
    switch (size) {
        case CaptionSize::small: return text_sizes(area, 45, 34);
        case CaptionSize::large: return text_sizes(area, 80, 60);
        // Medium reuses what text_area() stored in the area, so changing those two fields affects
        // this size alone.
        case CaptionSize::medium: break;
    }
    return {area.caption_size, area.smallest_caption_size};
}

}  // namespace vistaloom
