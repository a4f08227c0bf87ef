// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "inspector/slide_field_editor.h"

class QCheckBox;

namespace vistaloom {

// "この動画の音声を使う" for the selected clips: not ticked, a clip is silent
// even where the video keeps clips' sound. Usable while a clip is
// selected; it shows the first selected one's.
class ClipSoundSwitch : public SlideFieldEditor {
    Q_OBJECT
public:
    ClipSoundSwitch(const InspectorContext& context, QWidget* parent);

    void refresh() override;
    QCheckBox* box() const { return box_; }

private:
    std::vector<int> clip_rows() const;

    QCheckBox* box_ = nullptr;
};

}  // namespace vistaloom
