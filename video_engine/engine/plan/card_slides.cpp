// SPDX-License-Identifier: GPL-2.0-or-later
#include "card_slides.h"

#include <algorithm>
#include <utility>

#include <vistaloom/shooting_date.h>
#include "blend.h"
#include "gaussian_blur.h"
#include "picture_text.h"

namespace vistaloom {
namespace {

// How soft and how dark a card's picture is: its slide's picture blurred
// by this part of the canvas's short side, and darkened to 45 %, so that
// its colours stay and its words read.
constexpr double kBlurPerShortSide = 0.03;
constexpr double kDarkening = 0.55;

FramePtr card_picture(const FramePtr& picture) {
    const int short_side = std::min(picture->width(), picture->height());
    const RgbImage blurred = gaussian_blur(picture->view(), kBlurPerShortSide * short_side);
    return make_frame(blend_image_with_value(blurred.view(), 0, kDarkening));
}

PlannedSlide card_slide(CardKind kind, const PlannedSlide& over, const Slideshow& show, SlideText text,
                        CanvasSize canvas, CanvasSize text_canvas) {
    PlannedSlide card;
    card.card = kind;
    card.slide.path = over.slide.path;
    card.slide.seconds = show.cards.seconds;
    card.list_row = over.list_row;
    card.fitted.frame = card_picture(over.fitted.frame);
    card.fitted.window = over.fitted.window;
    card.text = std::move(text);
    card.text_image = draw_picture_text(card.text, text_canvas, canvas);
    return card;
}

}  // namespace

std::string opening_subtitle(const Cards& cards, const std::vector<PlannedSlide>& slides) {
    if (!cards.subtitle_from_dates) return cards.subtitle;
    std::vector<ShootingDate> dates;
    for (const PlannedSlide& slide : slides) {
        if (slide.shot_on) dates.push_back(*slide.shot_on);
    }
    return shooting_days_text(dates).value_or("");
}

std::vector<PlannedSlide> with_cards(std::vector<PlannedSlide> slides, const Slideshow& show, CanvasSize canvas,
                                     CanvasSize text_canvas) {
    if (slides.empty()) return slides;
    const Cards& cards = show.cards;
    std::string subtitle = opening_subtitle(cards, slides);
    std::vector<PlannedSlide> shown;
    if (!cards.title.empty() || !subtitle.empty()) {
        shown.push_back(card_slide(CardKind::opening, slides.front(), show,
                                   card_text(show, cards.title, std::move(subtitle)), canvas, text_canvas));
    }
    std::optional<PlannedSlide> ending;
    if (!cards.ending.empty()) {
        ending = card_slide(CardKind::ending, slides.back(), show, card_text(show, cards.ending, ""), canvas,
                            text_canvas);
    }
    if (shown.empty() && !ending) return slides;
    std::move(slides.begin(), slides.end(), std::back_inserter(shown));
    if (ending) shown.push_back(std::move(*ending));
    return shown;
}

std::optional<int> described_card_count(const Slideshow& show) {
    const Cards& cards = show.cards;
    if (show.slides.empty()) return 0;
    if (cards.title.empty() && cards.subtitle_from_dates) return std::nullopt;
    const bool opening = !cards.title.empty() || !cards.subtitle.empty();
    return (opening ? 1 : 0) + (cards.ending.empty() ? 0 : 1);
}

}  // namespace vistaloom
