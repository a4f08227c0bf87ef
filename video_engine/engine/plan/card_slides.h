// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <vistaloom/canvas.h>
#include <vistaloom/slideshow.h>
#include "planned_slide.h"

namespace vistaloom {

// The subtitle of the opening card: the one typed, or the range of the
// slides' shooting days (shooting_days_text), none when no slide has one.
std::string opening_subtitle(const Cards& cards, const std::vector<PlannedSlide>& slides);

// `slides` (loaded, in video order) between the video's cards: an opening
// card when it has a title or a subtitle, over the cover's picture, and an
// ending card when it has words, over the last slide's. A card's picture
// is its slide's darkened and blurred, its words set for `text_canvas` and
// drawn for `canvas`; it holds the cards' seconds, never zooms, and takes
// its transitions and timing as the slides do. No slides: no cards.
std::vector<PlannedSlide> with_cards(std::vector<PlannedSlide> slides, const Slideshow& show, CanvasSize canvas,
                                     CanvasSize text_canvas);

// How many cards a slideshow has as its description tells it; none when a
// subtitle from the photos' dates alone would decide whether it opens with
// one.
std::optional<int> described_card_count(const Slideshow& show);

}  // namespace vistaloom
