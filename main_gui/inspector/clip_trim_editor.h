// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "inspector/slide_field_editor.h"

class QDoubleSpinBox;

namespace vistaloom {

class ClipFrameStrip;

// "開始:" and "終了:" of the selected clip (the current row when it is a
// clip, else the first clip selected): the part of it its slide plays, in
// seconds of its own time with tenths, and its frames as a strip with two
// handles that set the same. Each change is one step. Usable once the
// clip's length is known (its row read).
class ClipTrimEditor : public SlideFieldEditor {
    Q_OBJECT
public:
    // The shortest part a clip plays, in seconds.
    static constexpr double SHORTEST_PART = 0.1;

    ClipTrimEditor(const InspectorContext& context, QWidget* parent);

    void refresh() override;

    // The row of the clip edited; -1 while no clip is selected.
    int clip_row() const;
    // The clip's in (or out) point made `seconds` of its own time, to the
    // millisecond, within the clip and before its out point (after its in
    // point, at most 60 s from it), as one step. Its start as the in point,
    // or its end as the out point, is no trim of that side.
    void set_in(double seconds);
    void set_out(double seconds);

    QDoubleSpinBox* in_spin() const { return in_; }
    QDoubleSpinBox* out_spin() const { return out_; }
    ClipFrameStrip* frames() const { return frames_; }

private:
    double clip_length(int row) const;

    QDoubleSpinBox* in_ = nullptr;
    QDoubleSpinBox* out_ = nullptr;
    ClipFrameStrip* frames_ = nullptr;
};

}  // namespace vistaloom
