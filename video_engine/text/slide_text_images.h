// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <vector>

#include <vistaloom/slide_text.h>
#include "text_image.h"

namespace vistaloom {

// The images of a slide's text on a width × height canvas: the caption and
// the date stamp, each drawn (draw_text) where it stands, empty ones left
// out. Made once per slide, then laid over each of its frames with
// draw_text_image().
std::vector<TextImage> slide_text_images(const SlideText& text, int canvas_width, int canvas_height);

// The same text set for a set_width × set_height canvas and drawn, scaled
// down, on a canvas_width × canvas_height one of the same shape: the lines,
// the size and any cut are the larger canvas's.
std::vector<TextImage> slide_text_images(const SlideText& text, int set_width, int set_height,
                                         int canvas_width, int canvas_height);

}  // namespace vistaloom
