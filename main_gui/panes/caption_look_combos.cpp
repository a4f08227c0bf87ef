// SPDX-License-Identifier: GPL-2.0-or-later
#include "panes/caption_look_combos.h"

#include <optional>
#include <utility>

#include "texts/window_texts.h"

namespace vistaloom {
namespace {

template <typename Choice>
int value_of(const std::optional<Choice>& choice) {
    return choice ? static_cast<int>(*choice) : NO_CAPTION_CHOICE;
}

template <typename Choice>
void assign(std::optional<Choice>& field, int value) {
    field = value == NO_CAPTION_CHOICE ? std::nullopt : std::optional(static_cast<Choice>(value));
}

}  // namespace

QString caption_choice_name(CaptionChoice choice) {
    switch (choice) {
        case CaptionChoice::size: return texts::caption_size();
        case CaptionChoice::look: return texts::caption_look();
        case CaptionChoice::font: return texts::caption_font();
        case CaptionChoice::direction: return texts::caption_direction();
        case CaptionChoice::position: break;
    }
    return texts::caption_position();
}

std::vector<CaptionChoiceItem> caption_choice_items(CaptionChoice choice) {
    const auto item = [](QString text, auto value) { return CaptionChoiceItem{std::move(text), static_cast<int>(value)}; };
    switch (choice) {
        case CaptionChoice::size:
            return {item(texts::size_small(), CaptionSize::small), item(texts::size_medium(), CaptionSize::medium),
                    item(texts::size_large(), CaptionSize::large)};
        case CaptionChoice::look:
            return {item(texts::look_shadow(), CaptionLook::shadow), item(texts::look_outline(), CaptionLook::outline),
                    item(texts::look_band(), CaptionLook::band)};
        case CaptionChoice::font:
            return {item(texts::font_gothic(), CaptionFont::gothic), item(texts::font_mincho(), CaptionFont::mincho)};
        case CaptionChoice::direction:
            return {item(texts::direction_horizontal(), CaptionDirection::horizontal),
                    item(texts::direction_vertical(), CaptionDirection::vertical)};
        case CaptionChoice::position: break;
    }
    return {item(texts::position_bottom(), CaptionPosition::bottom), item(texts::position_middle(), CaptionPosition::middle),
            item(texts::position_top(), CaptionPosition::top)};
}

QComboBox* make_caption_choice_combo(CaptionChoice choice, QWidget* parent) {
    auto* combo = new QComboBox(parent);
    for (const CaptionChoiceItem& item : caption_choice_items(choice)) combo->addItem(item.text, item.value);
    return combo;
}

int caption_choice_of(const CaptionStyleChoice& style, CaptionChoice choice) {
    switch (choice) {
        case CaptionChoice::size: return value_of(style.size);
        case CaptionChoice::look: return value_of(style.look);
        case CaptionChoice::font: return value_of(style.font);
        case CaptionChoice::direction: return value_of(style.direction);
        case CaptionChoice::position: break;
    }
    return value_of(style.position);
}

void set_caption_choice(CaptionStyleChoice& style, CaptionChoice choice, int value) {
    switch (choice) {
        case CaptionChoice::size: return assign(style.size, value);
        case CaptionChoice::look: return assign(style.look, value);
        case CaptionChoice::font: return assign(style.font, value);
        case CaptionChoice::direction: return assign(style.direction, value);
        case CaptionChoice::position: break;
    }
    assign(style.position, value);
}

}  // namespace vistaloom
