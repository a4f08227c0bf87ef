// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "inspector/slide_field_editor.h"

class QCheckBox;

namespace vistaloom {

// "動く写真を再生" for the selected moving photos: ticked, their video plays;
// not, they show their still. Usable while a moving photo is selected; it
// shows the first selected one's.
class MovingPhotoSwitch : public SlideFieldEditor {
    Q_OBJECT
public:
    MovingPhotoSwitch(const InspectorContext& context, QWidget* parent);

    void refresh() override;
    QCheckBox* box() const { return box_; }

private:
    QCheckBox* box_ = nullptr;
};

}  // namespace vistaloom
