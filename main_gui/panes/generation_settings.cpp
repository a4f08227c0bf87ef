// SPDX-License-Identifier: GPL-2.0-or-later
#include "panes/generation_settings.h"

#include <initializer_list>
#include <utility>

#include <vistaloom/canvas.h>
#include <vistaloom/destination.h>
#include <vistaloom/modes.h>

#include "texts/destination_text.h"

namespace vistaloom {
namespace {

template <typename Value>
QComboBox* make_combo(QWidget* parent, std::initializer_list<std::pair<QString, Value>> items) {
    auto* combo = new QComboBox(parent);
    for (const auto& [text, value] : items) combo->addItem(text, static_cast<int>(value));
    return combo;
}

}  // namespace

QComboBox* make_interval_combo(QWidget* parent) {
    return make_combo<int>(parent, {{QStringLiteral("フルオート (全切替)"), 0},
                                    {QStringLiteral("1枚ごと"), 1},
                                    {QStringLiteral("3枚ごと"), 3},
                                    {QStringLiteral("5枚ごと"), 5},
                                    {QStringLiteral("なし"), NO_TRANSITIONS}});
}

QComboBox* make_resize_combo(QWidget* parent) {
    return make_combo(parent, {std::pair{QStringLiteral("画面に収める (ぼかし背景)"), ResizeMode::fit},
                               std::pair{QStringLiteral("画面いっぱいに拡大"), ResizeMode::fill}});
}

QComboBox* make_framing_combo(QWidget* parent) {
    return make_combo(parent, {std::pair{QStringLiteral("中央"), Framing::center},
                               std::pair{QStringLiteral("顔を優先"), Framing::faces}});
}

QComboBox* make_canvas_combo(QWidget* parent) {
    return make_combo(parent, {std::pair{QStringLiteral("9:16（縦）"), CanvasShape::tall_9_16},
                               std::pair{QStringLiteral("4:5"), CanvasShape::portrait_4_5},
                               std::pair{QStringLiteral("1:1（正方形）"), CanvasShape::square_1_1},
                               std::pair{QStringLiteral("16:9（横）"), CanvasShape::wide_16_9}});
}

QComboBox* make_destination_combo(QWidget* parent) {
    auto* combo = new QComboBox(parent);
    // Wide enough for its longest name ("メッセージ用（16 MB以下）").
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    for (const Destination destination : ALL_DESTINATIONS) {
        combo->addItem(destination_text(destination), static_cast<int>(destination));
    }
    return combo;
}

}  // namespace vistaloom
