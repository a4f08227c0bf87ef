// SPDX-License-Identifier: GPL-2.0-or-later
#include "inspector/inspector_pane.h"

#include <QVBoxLayout>

#include "document/slideshow_document.h"
#include "inspector/caption_field.h"
#include "inspector/caption_look_editor.h"
#include "inspector/moving_photo_switch.h"
#include "inspector/seconds_editor.h"
#include "panes/slide_selection.h"
#include "texts/window_texts.h"

namespace vistaloom {

InspectorPane::InspectorPane(const InspectorContext& context, QWidget* parent)
    : QGroupBox(texts::inspector_title(), parent) {
    setObjectName(QStringLiteral("inspector"));
    auto* layout = new QVBoxLayout(this);
    seconds_ = new SecondsEditor(context, this);
    caption_ = new CaptionField(context, this);
    caption_look_ = new CaptionLookEditor(context, this);
    moving_photo_ = new MovingPhotoSwitch(context, this);
    // One editor a field, top to bottom.
    editors_ = {seconds_, caption_, caption_look_, moving_photo_};
    for (SlideFieldEditor* editor : editors_) layout->addWidget(editor);
    layout->addStretch();

    connect(&context.selection, &SlideSelection::changed, this, &InspectorPane::refresh_all);
    connect(&context.document, &SlideshowDocument::changed, this, [this](const DocumentChange& change) {
        for (SlideFieldEditor* editor : editors_)
            if (editor->shows(change)) editor->refresh();
    });
    refresh_all();
}

void InspectorPane::refresh_all() {
    for (SlideFieldEditor* editor : editors_) editor->refresh();
}

}  // namespace vistaloom
