// SPDX-License-Identifier: GPL-2.0-or-later
#include <algorithm>
#include <cstddef>
#include <utility>

#include <vistaloom/engine_error.h>
#include "text_image.h"

namespace vistaloom {
namespace {

// A gap shorter than this inside a run is kept in it: a new run costs
// about as much as the bytes of such a gap.
constexpr int kShortestGap = 8;

using Span = std::pair<int, int>;  // [first, end) of a row

// The spans of [first, end) where `holds` is true, joined over gaps shorter
// than kShortestGap.
template <typename Holds>
std::vector<Span> spans_where(int first, int end, Holds holds) {
    std::vector<Span> spans;
    for (int x = first; x < end; ++x) {
        if (!holds(x)) continue;
        if (!spans.empty() && x - spans.back().second < kShortestGap) {
            spans.back().second = x + 1;
        } else {
            spans.emplace_back(x, x + 1);
        }
    }
    return spans;
}

}  // namespace

TextImage TextImage::from_rgba(const CropRect& box, std::span<const std::uint8_t> rgba) {
    if (box.width < 0 || box.height < 0 ||
        rgba.size() != 4 * static_cast<std::size_t>(box.width) * static_cast<std::size_t>(box.height)) {
        throw EngineError(ErrorKind::internal, "a text image's pixels do not fill its box");
    }
    TextImage image;
    image.box = box;
    const auto pixel = [&](int x, int y) {
        return rgba.data() + 4 * (static_cast<std::size_t>(y) * box.width + x);
    };
    const auto add_run = [&](int y, int first, int end, bool grey) {
        image.runs.push_back({first, y, end - first, grey});
        for (int x = first; x < end; ++x) {
            const std::uint8_t* in = pixel(x, y);
            if (grey) {
                image.pixels.insert(image.pixels.end(), {in[0], in[3]});
            } else {
                image.pixels.insert(image.pixels.end(), in, in + 4);
            }
        }
    };
    for (int y = 0; y < box.height; ++y) {
        const auto shows = [&](int x) { return pixel(x, y)[3] != 0; };
        for (const auto& [first, end] : spans_where(0, box.width, shows)) {
            // Within a span, the stretches with colour keep four bytes a pixel.
            const auto coloured = [&](int x) {
                const std::uint8_t* in = pixel(x, y);
                return in[0] != in[1] || in[1] != in[2];
            };
            int grey_from = first;
            for (const auto& [colour_first, colour_end] : spans_where(first, end, coloured)) {
                if (colour_first > grey_from) add_run(y, grey_from, colour_first, true);
                add_run(y, colour_first, colour_end, false);
                grey_from = colour_end;
            }
            if (end > grey_from) add_run(y, grey_from, end, true);
        }
    }
    image.pixels.shrink_to_fit();
    image.runs.shrink_to_fit();
    return image;
}

std::vector<std::uint8_t> TextImage::rgba() const {
    const std::size_t width = static_cast<std::size_t>(box.width);
    std::vector<std::uint8_t> out(4 * width * static_cast<std::size_t>(box.height));
    const std::uint8_t* in = pixels.data();
    for (const Run& run : runs) {
        std::uint8_t* to = out.data() + 4 * (static_cast<std::size_t>(run.y) * width + run.x);
        for (int x = 0; x < run.length; ++x, to += 4, in += run.bytes_per_pixel()) {
            if (run.grey) {
                to[0] = to[1] = to[2] = in[0];
                to[3] = in[1];
            } else {
                std::copy(in, in + 4, to);
            }
        }
    }
    return out;
}

}  // namespace vistaloom
