// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QComboBox>

class QWidget;

namespace vistaloom {

// The combo boxes of "3. 動画設定". Each item carries the engine's value as
// its item data, so the window never reads a choice back from its label.

// Transition interval: 0 (every join), 1, 3, 5 or NO_TRANSITIONS.
QComboBox* make_interval_combo(QWidget* parent);
// ResizeMode: fit first.
QComboBox* make_resize_combo(QWidget* parent);
// Framing: centre first.
QComboBox* make_framing_combo(QWidget* parent);
// CanvasShape: tall 9:16 first.
QComboBox* make_canvas_combo(QWidget* parent);
// Destination: standard first, then the places in ALL_DESTINATIONS order.
QComboBox* make_destination_combo(QWidget* parent);

// The value the current item carries: an int or one of the engine's enums.
template <typename Value>
Value chosen(const QComboBox* combo) {
    return static_cast<Value>(combo->currentData().toInt());
}

}  // namespace vistaloom
