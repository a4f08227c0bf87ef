// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <optional>

#include <vistaloom/canvas.h>
#include <vistaloom/shooting_date.h>
#include <vistaloom/slide_text.h>
#include <vistaloom/slideshow.h>
#include "frame_stream.h"

namespace vistaloom {

// A slide's words: its caption in its look (the slide's own choices over
// the slideshow's), clear of what the destination's app covers, and the
// day the photo was taken (`date`: none for a photo without a readable
// date, or a slideshow that shows none).
SlideText slide_text(const Slide& slide, const Slideshow& show, const std::optional<ShootingDate>& date);

// The words of a card of the slideshow: its title and subtitle in the
// captions' font, clear of what the destination's app covers.
SlideText card_text(const Slideshow& show, std::string title, std::string subtitle);

// A slide's text set for a canvas of `set_for`'s size and drawn once for
// `canvas` (the same or smaller, of the same shape), to be laid over each of
// its picture's frames; none when there is nothing to draw.
PictureText draw_picture_text(const SlideText& text, CanvasSize set_for, CanvasSize canvas);

}  // namespace vistaloom
