// SPDX-License-Identifier: GPL-2.0-or-later
// Any bytes as the words on a slide: cleaned, set in lines (shrunk, cut,
// broken between phrases, the line-start rules mended), drawn and laid over
// a frame, as a caption in any look and as a date stamp. The first byte
// picks the canvas (its remainder by the canvases' count) and the caption's
// look (the rest of it: 0, the default, for the first few values). No
// crash, hang or leak, and the text never leaves the free area.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "text_area.h"
#include "text_image.h"
#include "text_layout.h"
#include "text_overlay.h"

namespace {

struct CanvasSize {
    int width;
    int height;
};

// The four shapes a video takes, one at its full size and all at a quarter
// of it (much faster to draw, so the fuzzer tries far more texts), and two
// too small for any text to fit.
constexpr CanvasSize kCanvases[] = {{1080, 1920}, {270, 480}, {270, 338}, {270, 270},
                                    {480, 270},   {36, 64},   {3, 2}};

bool inside(const vistaloom::CropRect& inner, const vistaloom::CropRect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

void draw(const vistaloom::SetText& set, const vistaloom::TextArea& area, vistaloom::RgbImage& canvas) {
    if (set.empty()) return;
    if (!inside(set.bounds, area.free)) throw std::logic_error("text outside the free area");
    const vistaloom::TextImage image = vistaloom::draw_text(set);
    vistaloom::draw_text_image(canvas, image);
    vistaloom::draw_text_image(canvas, image, {-set.bounds.width / 2, set.bounds.height, 0.4});
}

// The look the first byte's quotient by the canvases' count picks: every
// place, look, direction and font, the large size past them.
vistaloom::CaptionStyle style_of(std::uint8_t pick) {
    using namespace vistaloom;
    vistaloom::CaptionStyle style;
    style.position = ALL_CAPTION_POSITIONS[pick % 3];
    style.look = ALL_CAPTION_LOOKS[pick / 3 % 3];
    style.direction = ALL_CAPTION_DIRECTIONS[pick / 9 % 2];
    style.font = ALL_CAPTION_FONTS[pick / 18 % 2];
    if (pick >= 36) style.size = CaptionSize::large;
    return style;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const CanvasSize canvas_size = kCanvases[data[0] % std::size(kCanvases)];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const vistaloom::TextArea area = vistaloom::text_area(canvas_size.width, canvas_size.height);
    vistaloom::RgbImage canvas = vistaloom::RgbImage::filled(canvas_size.width, canvas_size.height, 90);

    const vistaloom::SetText caption =
        vistaloom::set_caption(text, area, style_of(static_cast<std::uint8_t>(data[0] / std::size(kCanvases))));
    if (vistaloom::line_count(caption) > 3) throw std::logic_error("a caption of more than three lines");
    draw(caption, area, canvas);
    draw(vistaloom::set_date_stamp(text, canvas_size.width, canvas_size.height), area, canvas);
    return 0;
}
