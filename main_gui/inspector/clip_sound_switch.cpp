// SPDX-License-Identifier: GPL-2.0-or-later
#include "inspector/clip_sound_switch.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QSignalBlocker>

#include <vistaloom/clip_types.h>
#include "panes/slide_selection.h"
#include "texts/tooltip_text.h"
#include "texts/window_texts.h"

namespace vistaloom {

// Ties one tick box to the sound setting of the selected clips. A toggle writes the new state to
// every clip row in the selection through edit(), and refresh() reads it back from the first of
// them.
ClipSoundSwitch::ClipSoundSwitch(const InspectorContext& context, QWidget* parent) : SlideFieldEditor(context, parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    box_ = new QCheckBox(texts::clip_sound_of_slide(), this);
    box_->setObjectName(QStringLiteral("clip_sound_of_slide"));
    box_->setToolTip(wrapped_tooltip(texts::clip_sound_of_slide_tooltip()));
    row->addWidget(box_);
    row->addStretch();
    connect(box_, &QCheckBox::toggled, this, [this](bool on) {
        edit(SlideField::clip_sound, clip_rows(), [on](Slide& slide) { slide.clip_sound = on; });
    });
}

// Gathered anew at each call; photos in a mixed selection are left out, so an edit does not reach
// them.
std::vector<int> ClipSoundSwitch::clip_rows() const {
    std::vector<int> rows;
    for (const int row : selection().rows())
        if (is_clip_path(slide(row).path)) rows.push_back(row);
    return rows;
}

void ClipSoundSwitch::refresh() {
    // Without this, showing another clip's state would count as a toggle and be written to the
    // whole selection.
    const QSignalBlocker quiet(box_);
    const std::vector<int> rows = clip_rows();
    box_->setEnabled(!rows.empty());
    // With no clip the box stands ticked, and front() is not called on an empty list.
    box_->setChecked(rows.empty() || slide(rows.front()).clip_sound);
    show_while(!rows.empty());
}

}  // namespace vistaloom
