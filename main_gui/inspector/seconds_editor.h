// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "inspector/slide_field_editor.h"

class QDoubleSpinBox;
class QPushButton;

namespace vistaloom {

// "⏱ 選択した画像の滞在時間:": the selected photos' own seconds (1–15 s, in
// tenths), given to all of them by "この秒数にする" and taken back to the
// video's by "既定に戻す". The box starts from what the first selected
// photo shows.
class SecondsEditor : public SlideFieldEditor {
    Q_OBJECT
public:
    SecondsEditor(const InspectorContext& context, QWidget* parent);

    void refresh() override;
    bool shows(const DocumentChange& change) const override;

    // The selected photos held `seconds` (rounded to a tenth, within 1–15),
    // or the video's seconds (none).
    void set_seconds(std::optional<double> seconds);

    QDoubleSpinBox* spin() const { return spin_; }
    QPushButton* apply_button() const { return apply_; }
    QPushButton* reset_button() const { return reset_; }

private:
    QDoubleSpinBox* spin_ = nullptr;
    QPushButton* apply_ = nullptr;
    QPushButton* reset_ = nullptr;
};

}  // namespace vistaloom
