// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "crop_rect.h"

namespace vistaloom {

struct SetText;

// Text drawn once, to be laid over any number of frames: where its box
// stands on the canvas, and only the pixels of the box that show, in runs
// along its rows. A video keeps the text of every slide for as long as it
// is made, and a box is mostly clear between and around the glyphs, whose
// white, dark outline and black shadow are all grey: so the clear pixels
// are left out, and a run without colour keeps two bytes a pixel (grey,
// alpha) where colour (an emoji) takes four: about a quarter of the box's
// RGBA for a caption.
struct TextImage {
    // `length` pixels of row `y` of the box from column `x`, which are in
    // `pixels` after those of the runs before it, colours premultiplied by
    // the alpha.
    struct Run {
        int x = 0;
        int y = 0;
        int length = 0;
        bool grey = false;  // each pixel: grey, alpha; else red, green, blue, alpha

        int bytes_per_pixel() const { return grey ? 2 : 4; }
        friend bool operator==(const Run&, const Run&) = default;
    };

    CropRect box;
    std::vector<Run> runs;             // in reading order
    std::vector<std::uint8_t> pixels;  // the runs' pixels, one run after another

    // `box` drawn as box.width × box.height pixels, row after row, 4 bytes
    // each: red, green, blue and alpha, premultiplied.
    static TextImage from_rgba(const CropRect& box, std::span<const std::uint8_t> rgba);

    bool empty() const { return runs.empty(); }

    // The whole box again as from_rgba() takes it, clear outside the runs:
    // for checks.
    std::vector<std::uint8_t> rgba() const;

    friend bool operator==(const TextImage& a, const TextImage& b) {
        return a.box.x == b.box.x && a.box.y == b.box.y && a.box.width == b.box.width &&
               a.box.height == b.box.height && a.runs == b.runs && a.pixels == b.pixels;
    }
};

// Draws set text in its look (text_look.h): the band behind the lines, the
// dark outline, then the white glyphs (colour emoji in their own colours,
// without an outline), over a soft shadow, each where the look has it;
// vertical text turned a quarter clockwise. Empty set text gives an empty
// image. With a scale below 1
// the same lines are drawn that much smaller, on a canvas that much smaller
// (its box, rounded out to whole pixels, on that canvas): the text a player
// shows of a video, which breaks its lines where the video's do.
TextImage draw_text(const SetText& text, double scale_x = 1.0, double scale_y = 1.0);

}  // namespace vistaloom
