// SPDX-License-Identifier: GPL-2.0-or-later
#include <vistaloom/slide_text.h>

#include <utility>

#include "pixel_copy.h"
#include "slide_text_images.h"
#include "text_area.h"
#include "text_layout.h"
#include "text_overlay.h"

namespace vistaloom {

std::vector<TextImage> slide_text_images(const SlideText& text, int canvas_width, int canvas_height) {
    return slide_text_images(text, canvas_width, canvas_height, canvas_width, canvas_height);
}

std::vector<TextImage> slide_text_images(const SlideText& text, int set_width, int set_height,
                                         int canvas_width, int canvas_height) {
    if (set_width <= 0 || set_height <= 0) return {};
    const double scale_x = static_cast<double>(canvas_width) / set_width;
    const double scale_y = static_cast<double>(canvas_height) / set_height;
    std::vector<TextImage> images;
    const auto keep = [&](TextImage image) {
        if (!image.empty()) images.push_back(std::move(image));
    };
    const TextArea area = text_area(set_width, set_height, text.covered);
    const SetText date = set_date_stamp(text.date_stamp, area);
    // A caption that starts at the top of the free area starts below the
    // date stamp, which keeps its corner; a vertical one's columns start
    // at the top whatever their place.
    TextArea caption_area = area;
    const bool from_top = text.style.position == CaptionPosition::top ||
                          text.style.direction == CaptionDirection::vertical;
    if (from_top && !date.empty()) {
        const int below = date.bounds.y + date.bounds.height;
        caption_area.free.height -= below - caption_area.free.y;
        caption_area.free.y = below;
    }
    keep(draw_text(set_caption(text.caption, caption_area, text.style), scale_x, scale_y));
    keep(draw_text(date, scale_x, scale_y));
    for (const SetText& card : set_card_text(text.card_title, text.card_subtitle, area, text.style.font))
        keep(draw_text(card, scale_x, scale_y));
    return images;
}

FramePtr draw_slide_text(const FramePtr& frame, const SlideText& text) {
    const std::vector<TextImage> images = slide_text_images(text, frame->width(), frame->height());
    if (images.empty()) return frame;
    RgbImage canvas = copy_pixels(frame->view());
    draw_text_images(canvas, images);
    return make_frame(std::move(canvas));
}

}  // namespace vistaloom
