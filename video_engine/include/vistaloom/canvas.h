// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "named_choice.h"

namespace vistaloom {

// The shape of the video's picture. Tall 9:16 is what phones show full
// screen; the others are for feeds (4:5, 1:1) and for wide screens (16:9).
enum class CanvasShape { tall_9_16, portrait_4_5, square_1_1, wide_16_9 };

inline constexpr std::array<CanvasShape, 4> ALL_CANVAS_SHAPES = {
    CanvasShape::tall_9_16, CanvasShape::portrait_4_5, CanvasShape::square_1_1,
    CanvasShape::wide_16_9};

// A canvas in pixels. Both sides are even, as the encoder's 4:2:0 needs.
struct CanvasSize {
    int width = 1080;
    int height = 1920;
    friend bool operator==(const CanvasSize&, const CanvasSize&) = default;
};

constexpr CanvasSize canvas_size(CanvasShape shape) {
    switch (shape) {
        case CanvasShape::portrait_4_5: return {1080, 1350};
        case CanvasShape::square_1_1: return {1080, 1080};
        case CanvasShape::wide_16_9: return {1920, 1080};
        case CanvasShape::tall_9_16: break;
    }
    return {1080, 1920};
}

// The shape whose canvas has exactly this size; none for any other size.
constexpr std::optional<CanvasShape> shape_of(CanvasSize size) {
    for (const CanvasShape shape : ALL_CANVAS_SHAPES) {
        if (canvas_size(shape) == size) return shape;
    }
    return std::nullopt;
}

// "9:16", "4:5", "1:1", "16:9".
constexpr std::string_view name_of(CanvasShape shape) {
    switch (shape) {
        case CanvasShape::portrait_4_5: return "4:5";
        case CanvasShape::square_1_1: return "1:1";
        case CanvasShape::wide_16_9: return "16:9";
        case CanvasShape::tall_9_16: break;
    }
    return "9:16";
}

// The shape named exactly as name_of gives it; none for anything else.
constexpr std::optional<CanvasShape> parse_canvas_shape(std::string_view name) {
    return parse_named_choice(name, ALL_CANVAS_SHAPES);
}

}  // namespace vistaloom
