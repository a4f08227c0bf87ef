// SPDX-License-Identifier: GPL-2.0-or-later
#include "panes/generation_settings.h"

#include <initializer_list>
#include <utility>

#include <vistaloom/canvas.h>
#include <vistaloom/destination.h>
#include <vistaloom/modes.h>

#include "texts/destination_text.h"
#include "texts/window_texts.h"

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
    return make_combo<int>(parent, {{texts::transitions_all_joins(), 0},
                                    {texts::transitions_every(1), 1},
                                    {texts::transitions_every(3), 3},
                                    {texts::transitions_every(5), 5},
                                    {texts::transition_none(), NO_TRANSITIONS}});
}

QComboBox* make_resize_combo(QWidget* parent) {
    return make_combo(parent, {std::pair{texts::resize_fit(), ResizeMode::fit},
                               std::pair{texts::resize_fill(), ResizeMode::fill}});
}

QComboBox* make_framing_combo(QWidget* parent) {
    return make_combo(parent, {std::pair{texts::framing_centre(), Framing::center},
                               std::pair{texts::framing_faces(), Framing::faces}});
}

QComboBox* make_canvas_combo(QWidget* parent) {
    return make_combo(parent, {std::pair{texts::shape_tall(), CanvasShape::tall_9_16},
                               std::pair{QStringLiteral("4:5"), CanvasShape::portrait_4_5},
                               std::pair{texts::shape_square(), CanvasShape::square_1_1},
                               std::pair{texts::shape_wide(), CanvasShape::wide_16_9}});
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
