// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <vector>

#include <QGroupBox>

#include "inspector/slide_field_editor.h"

namespace vistaloom {

class CaptionField;
class ClipSoundSwitch;
class ClipTrimEditor;
class MotionEditor;
class CaptionLookEditor;
class MovingPhotoSwitch;
class SecondsEditor;
class TransitionEditor;

// "選択したスライド": the editors of the slides selected in the photo list,
// each of one field, each refreshed when the selection or the slides
// change. A field's editor is added to the list in the constructor.
class InspectorPane : public QGroupBox {
    Q_OBJECT
public:
    InspectorPane(const InspectorContext& context, QWidget* parent = nullptr);

    SecondsEditor* seconds() const { return seconds_; }
    CaptionField* caption() const { return caption_; }
    CaptionLookEditor* caption_look() const { return caption_look_; }
    MovingPhotoSwitch* moving_photo() const { return moving_photo_; }
    ClipTrimEditor* clip_trim() const { return clip_trim_; }
    ClipSoundSwitch* clip_sound() const { return clip_sound_; }
    MotionEditor* motion() const { return motion_; }
    TransitionEditor* transition() const { return transition_; }

private:
    void refresh_all();

    std::vector<SlideFieldEditor*> editors_;
    SecondsEditor* seconds_ = nullptr;
    CaptionField* caption_ = nullptr;
    CaptionLookEditor* caption_look_ = nullptr;
    MovingPhotoSwitch* moving_photo_ = nullptr;
    ClipTrimEditor* clip_trim_ = nullptr;
    ClipSoundSwitch* clip_sound_ = nullptr;
    MotionEditor* motion_ = nullptr;
    TransitionEditor* transition_ = nullptr;
};

}  // namespace vistaloom
