// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QPersistentModelIndex>

#include "inspector/slide_field_editor.h"

namespace vistaloom {

class CaptionEditor;

// "キャプション:": the caption of the current photo (the row with the focus
// frame, while it is selected; with several selected, that one only).
// Typing edits it, one step until a pause; a step undone shows the
// caption as it is then.
class CaptionField : public SlideFieldEditor {
    Q_OBJECT
public:
    CaptionField(const InspectorContext& context, QWidget* parent);

    void refresh() override;
    CaptionEditor* editor() const { return editor_; }

private:
    void edited();

    CaptionEditor* editor_ = nullptr;
    // The photo whose caption the field shows; followed when rows move.
    QPersistentModelIndex shown_;
};

}  // namespace vistaloom
