// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <optional>

#include "inspector/slide_field_editor.h"

class QComboBox;
class QDoubleSpinBox;
class QPushButton;

namespace vistaloom {

// "次へのトランジション:": how the selected slides lead into the next:
// "おまかせ" (the slideshow's interval and random order), "なし" (a cut) or
// one of the twelve kinds, and "長さ:", its length (0.5–2 s); "▶ つなぎ目を再生"
// asks the player for the current slide's join alone. The last slide of
// the video leads into nothing. Each change is one step; the length's
// steps close together are one.
class TransitionEditor : public SlideFieldEditor {
    Q_OBJECT
public:
    TransitionEditor(const InspectorContext& context, QWidget* parent);

    void refresh() override;

    // The selected slides' transition out: its choice, and its kind when chosen.
    void set_transition(SlideTransition::Choice choice, TransitionKind kind = TransitionKind::crossfade);
    // Their transition's length, rounded to a tenth within 0.5–2 s.
    void set_seconds(double seconds);

    QComboBox* combo() const { return combo_; }
    QDoubleSpinBox* seconds_spin() const { return seconds_; }
    QPushButton* play_button() const { return play_; }

signals:
    // The player asked to play the join out of the row's slide.
    void play_join_requested(int row);

private:
    // The slide the editor shows: the current one while selected, else the
    // first selected; none without a selected slide that leads anywhere.
    std::optional<int> shown_row() const;

    QComboBox* combo_ = nullptr;
    QDoubleSpinBox* seconds_ = nullptr;
    QPushButton* play_ = nullptr;
};

}  // namespace vistaloom
