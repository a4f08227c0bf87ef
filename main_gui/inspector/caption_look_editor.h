// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <array>

#include "inspector/slide_field_editor.h"
#include "panes/caption_look_combos.h"

class QAction;
class QMenu;
class QToolButton;

namespace vistaloom {

// "キャプションの見た目:" of the selected slides: a button whose menu chooses
// where their captions stand, how large, in which look, font and direction,
// each "既定" (the video's, from "3. 動画設定") or a choice of their own; the
// button names the first selected slide's own choices ("上・帯"), or "既定".
// A choice made is given to all of them as one step.
class CaptionLookEditor : public SlideFieldEditor {
    Q_OBJECT
public:
    CaptionLookEditor(const InspectorContext& context, QWidget* parent);

    void refresh() override;
    QToolButton* button() const { return button_; }
    // The menu's item of `value` (NO_CAPTION_CHOICE: "既定") for a choice.
    QAction* action(CaptionChoice choice, int value) const;

private:
    QToolButton* button_ = nullptr;
    std::array<QMenu*, 5> menus_{};  // in CaptionChoice order
};

}  // namespace vistaloom
