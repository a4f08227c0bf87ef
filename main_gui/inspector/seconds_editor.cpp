// SPDX-License-Identifier: GPL-2.0-or-later
#include "inspector/seconds_editor.h"

#include <algorithm>
#include <cmath>

#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "document/slideshow_document.h"
#include "panes/slide_selection.h"
#include "texts/tooltip_text.h"
#include "texts/window_texts.h"

namespace vistaloom {

// Sets how long the selected slides are shown. The box only holds a number: the apply button
// writes it to the slides, and the reset button writes no value, which leaves them to the
// slideshow's own seconds. As nothing here listens to the box's changes, refresh() can set it
// without blocking its signals.
SecondsEditor::SecondsEditor(const InspectorContext& context, QWidget* parent) : SlideFieldEditor(context, parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(texts::slide_seconds(), this));
    spin_ = new QDoubleSpinBox(this);
    spin_->setObjectName(QStringLiteral("slide_seconds"));
    spin_->setRange(MIN_SLIDE_SECONDS, MAX_SLIDE_SECONDS);
    spin_->setDecimals(1);
    spin_->setSingleStep(0.5);
    spin_->setSuffix(texts::seconds_suffix());
    spin_->setValue(3);
    row->addWidget(spin_);
    apply_ = new QPushButton(texts::set_seconds(), this);
    apply_->setToolTip(wrapped_tooltip(texts::set_seconds_tooltip()));
    connect(apply_, &QPushButton::clicked, this, [this] { set_seconds(spin_->value()); });
    row->addWidget(apply_);
    reset_ = new QPushButton(texts::reset_seconds(), this);
    reset_->setToolTip(wrapped_tooltip(texts::reset_seconds_tooltip()));
    connect(reset_, &QPushButton::clicked, this, [this] { set_seconds(std::nullopt); });
    row->addWidget(reset_);
    row->addStretch();
}

bool SecondsEditor::shows(const DocumentChange&) const {
    // The box keeps what the user set it to until another selection.
    return false;
}

void SecondsEditor::refresh() {
    const std::vector<int> rows = selection().rows();
    for (QWidget* control : {static_cast<QWidget*>(spin_), static_cast<QWidget*>(apply_),
                             static_cast<QWidget*>(reset_)})
        control->setEnabled(!rows.empty());
    // The disabled box keeps its last number, and front() needs at least one row.
    if (rows.empty()) return;
    const std::optional<double> own = slide(rows.front()).seconds;
    spin_->setValue(own ? *own : document().slideshow().seconds_per_slide);
}

void SecondsEditor::set_seconds(std::optional<double> seconds) {
    if (seconds) {
        // Tested before the clamp, which would let NaN through. An infinite value is dropped too
        // rather than cut to the limit.
        if (!std::isfinite(*seconds)) return;
        // Rounded to tenths as the box shows them, so 2.34 becomes 2.3; the clamp comes last, so
        // rounding cannot carry the result outside the limits.
        seconds = std::clamp(std::round(*seconds * 10) / 10, MIN_SLIDE_SECONDS, MAX_SLIDE_SECONDS);
    }
    // An empty value skips the checks and is stored as it is, clearing each selected slide's own
    // seconds.
    edit(SlideField::seconds, selection().rows(), [seconds](Slide& slide) { slide.seconds = seconds; });
}

}  // namespace vistaloom
