// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "crop_rect.h"

namespace vistaloom {

// Where text may stand on a canvas and how large it is set. Apps that show
// short videos lay their own buttons and text over the frame's edges, most
// of all at the bottom of a 9:16 frame, so text keeps to the area they
// leave free.
struct TextArea {
    CropRect free;               // the area no app covers
    int caption_size = 0;        // pixels: 6 % of the canvas's short side
    int smallest_caption_size = 0;  // 4.5 %: a long caption shrinks no further
    int date_size = 0;           // 3.5 %
};

// The text area of a width × height canvas. On 9:16 (1080 × 1920) the free
// area is x 120–960, y 270–1250, scaled to the canvas's size; on any other
// shape it leaves 5 % at the sides and the top and 10 % at the bottom.
TextArea text_area(int canvas_width, int canvas_height);

}  // namespace vistaloom
