// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <array>
#include <vector>

#include <QComboBox>
#include <QString>

#include <vistaloom/caption_style.h>

class QWidget;

namespace vistaloom {

// The five choices of a caption's look: the whole video's as combo boxes
// in the settings, a slide's own in the inspector's menu, each item
// carrying the engine's value as its data; a slide's "既定", the video's
// choice, carries NO_CAPTION_CHOICE.
inline constexpr int NO_CAPTION_CHOICE = -1;

enum class CaptionChoice { position, size, look, font, direction };
inline constexpr std::array<CaptionChoice, 5> ALL_CAPTION_CHOICES = {
    CaptionChoice::position, CaptionChoice::size, CaptionChoice::look, CaptionChoice::font,
    CaptionChoice::direction};

// "キャプションの位置", "文字の大きさ", ...
QString caption_choice_name(CaptionChoice choice);

struct CaptionChoiceItem {
    QString text;  // "下", "中央", "上", ...
    int value = 0;
};
// The items of a choice, in the engine's order, the default first.
std::vector<CaptionChoiceItem> caption_choice_items(CaptionChoice choice);

// The whole video's combo of one choice.
QComboBox* make_caption_choice_combo(CaptionChoice choice, QWidget* parent);

// The slide's own choice: the value, or NO_CAPTION_CHOICE where it takes
// the video's.
int caption_choice_of(const CaptionStyleChoice& style, CaptionChoice choice);
// `style` with one choice made `value` (NO_CAPTION_CHOICE: the video's).
void set_caption_choice(CaptionStyleChoice& style, CaptionChoice choice, int value);

}  // namespace vistaloom
