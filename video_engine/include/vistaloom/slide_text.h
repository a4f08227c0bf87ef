// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>

#include "caption_style.h"
#include "covered_margins.h"
#include "frame.h"

namespace vistaloom {

// The words on one slide: a caption in the free area (text_area.h), the day
// the photo was taken at its top-left corner, and on a card (an opening or
// an ending) its title with a subtitle under it, large in the middle. Any
// may be empty; each is cleaned before it is set (clean_caption), so any
// bytes are safe.
struct SlideText {
    std::string caption;
    std::string date_stamp;  // date_stamp_text() of the photo's shooting date
    CaptionStyle style = {};  // the caption's look and place
    // What the destination's app covers: the words keep clear of it.
    CoveredMargins covered = {};
    std::string card_title = {};
    std::string card_subtitle = {};
    friend bool operator==(const SlideText&, const SlideText&) = default;
};

// `frame` with the slide's text drawn over it: a new frame, or `frame`
// itself when there is nothing to draw (no text, or only spaces and breaks).
FramePtr draw_slide_text(const FramePtr& frame, const SlideText& text);

}  // namespace vistaloom
