// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>

#include "frame.h"

namespace vistaloom {

// The words on one slide: a caption at the bottom of the free area and the
// day the photo was taken at its top-left corner (text_area.h). Either may
// be empty; a caption is cleaned before it is set (clean_caption), so any
// bytes are safe.
struct SlideText {
    std::string caption;
    std::string date_stamp;  // date_stamp_text() of the photo's shooting date
};

// `frame` with the slide's text drawn over it: a new frame, or `frame`
// itself when there is nothing to draw (no text, or only spaces and breaks).
FramePtr draw_slide_text(const FramePtr& frame, const SlideText& text);

}  // namespace vistaloom
