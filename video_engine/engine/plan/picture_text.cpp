// SPDX-License-Identifier: GPL-2.0-or-later
#include "picture_text.h"

#include <memory>
#include <optional>
#include <utility>

#include <vistaloom/shooting_date.h>
#include "slide_text_images.h"

namespace vistaloom {

SlideText slide_text(const Slide& slide, bool date_stamp) {
    SlideText text{slide.caption, ""};
    if (date_stamp) {
        if (const std::optional<ShootingDate> date = read_shooting_date(slide.path)) {
            text.date_stamp = date_stamp_text(*date);
        }
    }
    return text;
}

PictureText draw_picture_text(const SlideText& text, CanvasSize set_for, CanvasSize canvas) {
    if (text.caption.empty() && text.date_stamp.empty()) return nullptr;
    auto images = slide_text_images(text, set_for.width, set_for.height, canvas.width, canvas.height);
    if (images.empty()) return nullptr;
    return std::make_shared<const std::vector<TextImage>>(std::move(images));
}

}  // namespace vistaloom
