// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <vector>

#include "crop_rect.h"

namespace vistaloom {

struct SetText;

// Text drawn once, to be laid over any number of frames: the pixels of its
// box only (not a canvas-sized image), and where that box stands on the
// canvas.
struct TextImage {
    CropRect box;
    // box.width × box.height pixels, row after row, 4 bytes each: red, green,
    // blue and alpha, the colours premultiplied by the alpha.
    std::vector<std::uint8_t> rgba;

    bool empty() const { return rgba.empty(); }
};

// Draws set text in its look (text_look.h): the dark outline, then the
// white glyphs (colour emoji in their own colours, without an outline), over
// a soft shadow. Empty set text gives an empty image. With a scale below 1
// the same lines are drawn that much smaller, on a canvas that much smaller
// (its box, rounded out to whole pixels, on that canvas): the text a player
// shows of a video, which breaks its lines where the video's do.
TextImage draw_text(const SetText& text, double scale_x = 1.0, double scale_y = 1.0);

}  // namespace vistaloom
