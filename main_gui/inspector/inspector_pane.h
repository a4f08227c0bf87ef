// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <vector>

#include <QGroupBox>

#include "inspector/slide_field_editor.h"

namespace vistaloom {

class CaptionField;
class CaptionLookEditor;
class MovingPhotoSwitch;
class SecondsEditor;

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

private:
    void refresh_all();

    std::vector<SlideFieldEditor*> editors_;
    SecondsEditor* seconds_ = nullptr;
    CaptionField* caption_ = nullptr;
    CaptionLookEditor* caption_look_ = nullptr;
    MovingPhotoSwitch* moving_photo_ = nullptr;
};

}  // namespace vistaloom
