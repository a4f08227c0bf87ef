// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <vistaloom/canvas.h>
#include <vistaloom/slide_text.h>
#include <vistaloom/slideshow.h>
#include "frame_stream.h"

namespace vistaloom {

// A slide's words: its caption and, when asked, the day the photo was taken
// (none for a photo without a readable date).
SlideText slide_text(const Slide& slide, bool date_stamp);

// A slide's text set for a canvas of `set_for`'s size and drawn once for
// `canvas` (the same or smaller, of the same shape), to be laid over each of
// its picture's frames; none when there is nothing to draw.
PictureText draw_picture_text(const SlideText& text, CanvasSize set_for, CanvasSize canvas);

}  // namespace vistaloom
