// SPDX-License-Identifier: GPL-2.0-or-later
#include "inspector/moving_photo_switch.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QSignalBlocker>

#include "commands/play_moving_photos.h"
#include "document/photo_statuses.h"
#include "document/slideshow_document.h"
#include "panes/slide_selection.h"
#include "texts/tooltip_text.h"
#include "texts/window_texts.h"

namespace vistaloom {

// Ties one tick box to whether the selected moving photos play. A toggle hands the whole selection
// and the statuses to play_moving_photos(); refresh() sets the box from the first selected row
// whose status says it moves. As that status can arrive after the selection, refresh() also runs
// on each status change.
MovingPhotoSwitch::MovingPhotoSwitch(const InspectorContext& context, QWidget* parent)
    : SlideFieldEditor(context, parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    box_ = new QCheckBox(texts::play_moving_photo(), this);
    box_->setObjectName(QStringLiteral("play_moving_photo"));
    box_->setToolTip(wrapped_tooltip(texts::moving_photo_switch_tooltip()));
    row->addWidget(box_);
    row->addStretch();
    connect(box_, &QCheckBox::toggled, this, [this](bool play) {
        play_moving_photos(document(), statuses(), selection().rows(), play);
    });
    connect(&statuses(), &PhotoStatuses::status_changed, this, &MovingPhotoSwitch::refresh);
}

void MovingPhotoSwitch::refresh() {
    // Setting the box below would otherwise count as a toggle and be applied to the whole
    // selection.
    const QSignalBlocker quiet(box_);
    for (const int row : selection().rows()) {
        if (!statuses().of(slide(row).path).moving) continue;
        box_->setEnabled(true);
        // The slide stores the opposite of what the box shows. This first moving row settles the
        // state, so the lines after the loop run only when there is none.
        box_->setChecked(!slide(row).keep_still);
        show_while(true);
        return;
    }
    box_->setEnabled(false);
    box_->setChecked(false);
    show_while(false);
}

}  // namespace vistaloom
