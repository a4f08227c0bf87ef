// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string_view>

#include "crop_rect.h"
#include "pango_ptr.h"

namespace vistaloom {

// Text set in lines for its place on a canvas, ready to be drawn. Each call
// makes a Pango context and layout of its own over the calling thread's
// font map (Pango keeps one per thread; fontconfig below them guards
// itself), so text may be set on several threads at once without a lock. A
// SetText is drawn on the thread that set it, whose font map it uses; the
// TextImage drawn from it is plain pixels, for any thread.
struct SetText {
    PangoPtr<PangoLayout> layout;  // null when there is nothing to draw
    int x = 0;                     // where the layout's top-left corner stands on the canvas
    int y = 0;
    int size = 0;                  // the font size, pixels
    CropRect bounds;               // what drawing it may cover: its box with room for the
                                   // outline and the shadow, inside the free area

    bool empty() const { return !layout || bounds.width <= 0 || bounds.height <= 0; }
};

// A caption for a width × height canvas (text_area()): Noto Sans CJK JP
// Bold at 6 % of the short side, centred, at most three lines, the block's
// bottom on the free area's bottom. A longer text is set smaller, down to
// 4.5 %, and what still does not fit in three lines is cut and ends in "…".
// Lines do not open with a closing mark (keep_marks_off_line_starts).
// `text` is cleaned first (clean_caption), so any bytes are safe; past
// MAX_CAPTION_CHARACTERS it is cut and ends in "…".
SetText set_caption(std::string_view text, int canvas_width, int canvas_height);

// A date stamp: the same font and look at 3.5 % of the short side, one
// line, at the top-left corner of the free area.
SetText set_date_stamp(std::string_view text, int canvas_width, int canvas_height);

// The number of lines of a set text.
int line_count(const SetText& text);

}  // namespace vistaloom
