// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <vistaloom/caption_style.h>
#include <vistaloom/covered_margins.h>
#include "crop_rect.h"

namespace vistaloom {

// Where text may stand on a canvas and how large it is set. Apps that show
// short videos lay their own buttons and text over the frame's edges, most
// of all at the bottom of a 9:16 frame, so text keeps to the area they
// leave free.
struct TextArea {
    CropRect free;               // the area no app covers
    int short_side = 0;          // of the canvas, pixels
    int caption_size = 0;        // pixels: 6 % of the canvas's short side
    int smallest_caption_size = 0;  // 4.5 %: a long caption shrinks no further
    int date_size = 0;           // 3.5 %
};

// A caption's size in pixels, and the smallest a long one shrinks to.
struct TextSizes {
    int size = 0;
    int smallest = 0;
};

// The sizes of a caption of `size` on the area's canvas: medium's are the
// area's caption sizes (6 % and 4.5 %); small is 4.5 % (down to 3.4 %),
// large 8 % (down to 6 %).
TextSizes caption_sizes(const TextArea& area, CaptionSize size);

// Sizes in thousandths of the canvas's short side: the size rounded to the
// nearest pixel, the smallest rounded up.
TextSizes text_sizes(const TextArea& area, int size_per_mille, int smallest_per_mille);

// The text area of a width × height canvas. On 9:16 the free area is what
// `covered` leaves of a 1080 × 1920 frame, scaled to the canvas's size (by
// default x 120–960, y 270–1250: what any of the apps covers); the apps
// show any other shape inside their frame, and there it leaves 5 % at the
// sides and the top and 10 % at the bottom.
TextArea text_area(int canvas_width, int canvas_height, const CoveredMargins& covered = {});

}  // namespace vistaloom
