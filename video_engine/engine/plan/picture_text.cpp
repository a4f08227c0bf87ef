// SPDX-License-Identifier: GPL-2.0-or-later
#include "picture_text.h"

#include <memory>
#include <optional>
#include <utility>

#include <vistaloom/destination.h>
#include "slide_text_images.h"

namespace vistaloom {

SlideText slide_text(const Slide& slide, const Slideshow& show, const std::optional<ShootingDate>& date) {
    SlideText text;
    text.caption = slide.caption;
    if (date) text.date_stamp = date_stamp_text(*date);
    text.style = slide.caption_style.over(show.caption_style);
    text.covered = limits_of(show.destination).covered;
    return text;
}

SlideText card_text(const Slideshow& show, std::string title, std::string subtitle) {
    SlideText text;
    text.style.font = show.caption_style.font;
    text.covered = limits_of(show.destination).covered;
    text.card_title = std::move(title);
    text.card_subtitle = std::move(subtitle);
    return text;
}

PictureText draw_picture_text(const SlideText& text, CanvasSize set_for, CanvasSize canvas) {
    if (text.caption.empty() && text.date_stamp.empty() && text.card_title.empty() && text.card_subtitle.empty())
        return nullptr;
    auto images = slide_text_images(text, set_for.width, set_for.height, canvas.width, canvas.height);
    if (images.empty()) return nullptr;
    return std::make_shared<const std::vector<TextImage>>(std::move(images));
}

}  // namespace vistaloom
