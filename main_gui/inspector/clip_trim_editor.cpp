// SPDX-License-Identifier: GPL-2.0-or-later
#include "inspector/clip_trim_editor.h"

#include <algorithm>
#include <cmath>

#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>

#include <vistaloom/clip_types.h>
#include "document/photo_statuses.h"
#include "document/slideshow_document.h"
#include "inspector/clip_frame_strip.h"
#include "panes/slide_selection.h"
#include "texts/tooltip_text.h"
#include "texts/window_texts.h"

namespace vistaloom {
namespace {

// Edits which part of one clip plays, by two boxes and a frame strip whose signals all end in
// set_in() or set_out(). Those hold the value within its limits, round it to the millisecond,
// store it through edit() and call refresh(), which writes the slide's points back to the controls
// with the boxes' signals blocked, so that no new edit starts. Until the clip's length is known,
// the controls are disabled and the setters return without an edit.
double to_the_millisecond(double seconds) { return std::round(seconds * 1000) / 1000; }

QDoubleSpinBox* point_spin(const QString& name, QWidget* parent) {
    auto* spin = new QDoubleSpinBox(parent);
    spin->setObjectName(name);
    spin->setDecimals(1);
    spin->setSingleStep(0.1);
    spin->setSuffix(texts::seconds_suffix());
    // Typing changes the point once, when done, not at every key.
    spin->setKeyboardTracking(false);
    spin->setToolTip(wrapped_tooltip(texts::clip_trim_tooltip()));
    return spin;
}

}  // namespace

ClipTrimEditor::ClipTrimEditor(const InspectorContext& context, QWidget* parent) : SlideFieldEditor(context, parent) {
    // One row, the frames between the points: the in point's box at the
    // strip's left, the out point's at its right.
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(texts::clip_in(), this));
    in_ = point_spin(QStringLiteral("clip_in"), this);
    row->addWidget(in_);
    frames_ = new ClipFrameStrip(this);
    row->addWidget(frames_, 1);
    row->addWidget(new QLabel(texts::clip_out(), this));
    out_ = point_spin(QStringLiteral("clip_out"), this);
    row->addWidget(out_);

    connect(in_, &QDoubleSpinBox::valueChanged, this, &ClipTrimEditor::set_in);
    connect(out_, &QDoubleSpinBox::valueChanged, this, &ClipTrimEditor::set_out);
    connect(frames_, &ClipFrameStrip::in_dragged, this, &ClipTrimEditor::set_in);
    connect(frames_, &ClipFrameStrip::out_dragged, this, &ClipTrimEditor::set_out);
    // The clip's length comes with its row's thumbnail.
    connect(&statuses(), &PhotoStatuses::status_changed, this, &ClipTrimEditor::refresh);
}

int ClipTrimEditor::clip_row() const {
    const int current = selection().current();
    if (current >= 0 && is_clip_path(slide(current).path)) return current;
    for (const int row : selection().rows())
        if (is_clip_path(slide(row).path)) return row;
    return -1;
}

// Zero stands for no clip as well as for a length not known, so callers need only test for a
// positive length.
double ClipTrimEditor::clip_length(int row) const {
    return row < 0 ? 0 : statuses().of(slide(row).path).video_seconds;
}

void ClipTrimEditor::refresh() {
    const int row = clip_row();
    show_while(row >= 0);
    const double length = clip_length(row);
    const bool usable = length > 0;
    for (QWidget* control : {static_cast<QWidget*>(in_), static_cast<QWidget*>(out_), static_cast<QWidget*>(frames_)})
        control->setEnabled(usable);
    // Both setRange() and setValue() can emit valueChanged, which would store the value shown as
    // an edit. The boxes also round to tenths: a point kept at 1.234 shows as 1.2 and must not be
    // written back so.
    const QSignalBlocker quiet_in(in_);
    const QSignalBlocker quiet_out(out_);
    if (!usable) {
        in_->setValue(0);
        out_->setValue(0);
        // The empty path clears the strip and makes it refuse frames still being decoded.
        frames_->show_clip({}, 0, 0, 0);
        return;
    }
    const Slide& clip = slide(row);
    const double in = clip.clip_in.value_or(0);
    // An out point not set shows as the clip's end or the longest part allowed, whichever is
    // first: with a limit of 60 s, a 90 s clip starting at 10 shows 70.
    const double out = clip.clip_out.value_or(std::min(length, in + MAX_CLIP_SECONDS));
    // The ranges come before the values, since a box cuts a value to its range: after a 5 s clip,
    // 15 would become 5.
    in_->setRange(0, length);
    out_->setRange(0, length);
    in_->setValue(in);
    out_->setValue(out);
    frames_->show_clip(clip.path, length, in, out);
}

void ClipTrimEditor::set_in(double seconds) {
    const int row = clip_row();
    show_while(row >= 0);
    const double length = clip_length(row);
    if (length <= 0 || !std::isfinite(seconds)) return;
    const double out = slide(row).clip_out.value_or(length);
    // The upper limit is kept from going below zero, as clamp needs its limits in order: a 0.05 s
    // clip would otherwise give -0.05.
    const double in = to_the_millisecond(std::clamp(seconds, 0.0, std::max(0.0, out - SHORTEST_PART)));
    edit(SlideField::clip_in, {row},
         [in](Slide& slide) { slide.clip_in = in > 0 ? std::optional(in) : std::nullopt; });
    // A value the box shows that was not taken goes back to the one kept.
    refresh();
}

void ClipTrimEditor::set_out(double seconds) {
    const int row = clip_row();
    show_while(row >= 0);
    const double length = clip_length(row);
    if (length <= 0 || !std::isfinite(seconds)) return;
    const double in = slide(row).clip_in.value_or(0);
    const double latest = std::min(length, in + MAX_CLIP_SECONDS);
    // Near the clip's end the lower limit gives way to the upper one: with the in point at 9.95 of
    // 10 s, 10.05 would lie past the latest point, so both limits become 10.
    const double out = to_the_millisecond(std::clamp(seconds, std::min(in + SHORTEST_PART, latest), latest));
    edit(SlideField::clip_out, {row},
         [out, length](Slide& slide) { slide.clip_out = out < length ? std::optional(out) : std::nullopt; });
    refresh();
}

}  // namespace vistaloom
