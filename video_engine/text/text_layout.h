// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string_view>
#include <vector>

#include <vistaloom/caption_style.h>
#include "crop_rect.h"
#include "pango_ptr.h"
#include "text_area.h"

namespace vistaloom {

// Text set in lines for its place on a canvas, ready to be drawn. Each call
// makes a Pango context and layout of its own over the calling thread's
// font map (Pango keeps one per thread; fontconfig below them guards
// itself), so text may be set on several threads at once without a lock. A
// SetText is drawn on the thread that set it, whose font map it uses; the
// TextImage drawn from it is plain pixels, for any thread.
struct SetText {
    PangoPtr<PangoLayout> layout;  // null when there is nothing to draw
    // Where the layout's top-left corner stands on the canvas. Vertical
    // text is laid out across and turned a quarter clockwise about it, so
    // its lines run down and stack from right to left.
    int x = 0;
    int y = 0;
    int size = 0;                  // the font size, pixels
    CropRect bounds;               // what drawing it may cover: its box with room for the
                                   // outline, the shadow and the band, inside the free area
    CaptionLook look = CaptionLook::shadow;
    bool vertical = false;

    bool empty() const { return !layout || bounds.width <= 0 || bounds.height <= 0; }
};

// A caption for a width × height canvas (text_area()): Noto Sans CJK JP
// Bold at 6 % of the short side, centred, at most three lines, the block's
// bottom on the free area's bottom. A longer text is set smaller, down to
// 4.5 %, and what still does not fit in three lines is cut and ends in "…".
// Lines end between phrases where they can (prefer_phrase_breaks) and do
// not open with a closing mark (keep_marks_off_line_starts). `text` is
// cleaned first (clean_caption), so any bytes are safe; past
// MAX_CAPTION_CHARACTERS it is cut and ends in "…".
SetText set_caption(std::string_view text, int canvas_width, int canvas_height);

// The same in `style`, in the free area of `area`: the block at the
// bottom, in the middle or at the top of it; the sizes of caption_sizes();
// the look and the font chosen. Vertical text is set in columns as long as
// the free area is high, at most three, from the right side of the free
// area leftwards, each column starting at the block's top; a number of one
// or two digits stands upright (upright_short_numbers), a longer one and
// Latin words lie on their side, turned clockwise, and emoji stand upright.
SetText set_caption(std::string_view text, const TextArea& area, const CaptionStyle& style);

// A date stamp: Noto Sans CJK JP Bold in the shadow look at 3.5 % of the
// short side, one line, at the top-left corner of the free area.
SetText set_date_stamp(std::string_view text, int canvas_width, int canvas_height);
SetText set_date_stamp(std::string_view text, const TextArea& area);

// A card's words in the shadow look and `font`, centred across and down
// the free area: the title at 8 % of the short side in at most four lines
// (down to 4.5 %, then cut), and under it, half its size apart, the
// subtitle at 4.5 % in at most two (down to 3.5 %, then cut). Either may be
// empty; both cleaned as captions are.
std::vector<SetText> set_card_text(std::string_view title, std::string_view subtitle, const TextArea& area,
                                   CaptionFont font);

// The number of lines of a set text.
int line_count(const SetText& text);

}  // namespace vistaloom
