// SPDX-License-Identifier: GPL-2.0-or-later
#include "inspector/inspector_pane.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "document/slideshow_document.h"
#include "inspector/caption_field.h"
#include "inspector/clip_sound_switch.h"
#include "inspector/clip_trim_editor.h"
#include "inspector/motion_editor.h"
#include "inspector/caption_look_editor.h"
#include "inspector/moving_photo_switch.h"
#include "inspector/seconds_editor.h"
#include "inspector/transition_editor.h"
#include "panes/slide_selection.h"
#include "texts/window_texts.h"

namespace vistaloom {

// Creates one editor for each field of the selected slides, stacks them, and keeps them in a list
// through which they are refreshed. A new selection refreshes all of them; a change of the
// document refreshes only those whose shows() accepts it, so an editor can hold on to what the
// user entered. The editors are the pane's children and Qt deletes them with it, so the list needs
// only plain pointers.
InspectorPane::InspectorPane(const InspectorContext& context, QWidget* parent)
    : QGroupBox(texts::inspector_title(), parent) {
    setObjectName(QStringLiteral("inspector"));
    auto* layout = new QVBoxLayout(this);
    seconds_ = new SecondsEditor(context, this);
    caption_ = new CaptionField(context, this);
    caption_look_ = new CaptionLookEditor(context, this);
    moving_photo_ = new MovingPhotoSwitch(context, this);
    clip_trim_ = new ClipTrimEditor(context, this);
    clip_sound_ = new ClipSoundSwitch(context, this);
    motion_ = new MotionEditor(context, this);
    transition_ = new TransitionEditor(context, this);
    // One editor a field, top to bottom; the two switches side by side.
    editors_ = {seconds_, caption_, caption_look_, moving_photo_, clip_sound_, clip_trim_, motion_, transition_};
    layout->addWidget(seconds_);
    layout->addWidget(caption_);
    layout->addWidget(caption_look_);
    auto* switches = new QHBoxLayout();
    switches->addWidget(moving_photo_);
    switches->addWidget(clip_sound_);
    layout->addLayout(switches);
    layout->addWidget(clip_trim_);
    layout->addWidget(motion_);
    layout->addWidget(transition_);
    // Takes up the spare height, so the editors stay together at the top.
    layout->addStretch();

    connect(&context.selection, &SlideSelection::changed, this, &InspectorPane::refresh_all);
    connect(&context.document, &SlideshowDocument::changed, this, [this](const DocumentChange& change) {
        for (SlideFieldEditor* editor : editors_)
            if (editor->shows(change)) editor->refresh();
    });
    // Neither signal has to come before the first display, so the editors are brought in line with
    // the present selection here.
    refresh_all();
}

void InspectorPane::refresh_all() {
    for (SlideFieldEditor* editor : editors_) editor->refresh();
}

}  // namespace vistaloom
