// SPDX-License-Identifier: GPL-2.0-or-later
#include "inspector/transition_editor.h"

#include <algorithm>
#include <cmath>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

#include <vistaloom/cover_order.h>

#include "document/slideshow_document.h"
#include "panes/slide_selection.h"
#include "texts/tooltip_text.h"
#include "texts/window_texts.h"

namespace vistaloom {
namespace {

// The combo's item data: a kind's index, or one of these.
constexpr int AUTOMATIC = -2;
constexpr int CUT = -1;

int item_of(const SlideTransition& transition) {
    switch (transition.choice) {
    case SlideTransition::Choice::automatic: return AUTOMATIC;
    case SlideTransition::Choice::cut: return CUT;
    case SlideTransition::Choice::chosen: break;
    }
    return static_cast<int>(transition.kind);
}

}  // namespace

TransitionEditor::TransitionEditor(const InspectorContext& context, QWidget* parent)
    : SlideFieldEditor(context, parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(texts::next_transition(), this));
    combo_ = new QComboBox(this);
    combo_->setObjectName(QStringLiteral("next_transition"));
    combo_->setToolTip(wrapped_tooltip(texts::next_transition_tooltip()));
    combo_->addItem(texts::transition_auto(), AUTOMATIC);
    combo_->addItem(texts::transition_none(), CUT);
    const QStringList names = texts::transition_names();
    for (std::size_t k = 0; k < ALL_TRANSITIONS.size(); ++k)
        combo_->addItem(names.value(static_cast<int>(k)), static_cast<int>(ALL_TRANSITIONS[k]));
    connect(combo_, &QComboBox::activated, this, [this](int index) {
        const int item = combo_->itemData(index).toInt();
        if (item == AUTOMATIC) {
            set_transition(SlideTransition::Choice::automatic);
        } else if (item == CUT) {
            set_transition(SlideTransition::Choice::cut);
        } else {
            set_transition(SlideTransition::Choice::chosen, ALL_TRANSITIONS[static_cast<std::size_t>(item)]);
        }
    });
    row->addWidget(combo_);
    row->addWidget(new QLabel(texts::transition_seconds(), this));
    seconds_ = new QDoubleSpinBox(this);
    seconds_->setObjectName(QStringLiteral("transition_seconds"));
    seconds_->setToolTip(wrapped_tooltip(texts::transition_seconds_tooltip()));
    seconds_->setRange(MIN_TRANSITION_SECONDS, MAX_TRANSITION_SECONDS);
    seconds_->setDecimals(1);
    seconds_->setSingleStep(0.1);
    seconds_->setSuffix(texts::seconds_suffix());
    seconds_->setValue(DEFAULT_TRANSITION_SECONDS);
    connect(seconds_, &QDoubleSpinBox::valueChanged, this, &TransitionEditor::set_seconds);
    row->addWidget(seconds_);
    play_ = new QPushButton(texts::play_join(), this);
    play_->setToolTip(wrapped_tooltip(texts::play_join_tooltip()));
    connect(play_, &QPushButton::clicked, this, [this] {
        if (const std::optional<int> shown = shown_row()) emit play_join_requested(*shown);
    });
    row->addWidget(play_);
    row->addStretch();
}

std::optional<int> TransitionEditor::shown_row() const {
    std::vector<int> rows = selection().rows();
    const Slideshow& show = document().slideshow();
    if (show.slides.empty()) return std::nullopt;
    // The slide the video shows last: the list's last, unless it is the
    // cover, which opens the video.
    std::vector<int> order(show.slides.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    const int last = cover_first(std::move(order), static_cast<long long>(show.cover)).back();
    std::erase(rows, last);
    if (rows.empty()) return std::nullopt;
    const int current = selection().current();
    return current >= 0 && current != last ? current : rows.front();
}

void TransitionEditor::refresh() {
    const std::optional<int> row = shown_row();
    for (QWidget* control : {static_cast<QWidget*>(combo_), static_cast<QWidget*>(seconds_),
                             static_cast<QWidget*>(play_)})
        control->setEnabled(row.has_value());
    const SlideTransition shown = row ? slide(*row).transition : SlideTransition{};
    const QSignalBlocker quiet_combo(combo_);
    combo_->setCurrentIndex(combo_->findData(item_of(shown)));
    const QSignalBlocker quiet_seconds(seconds_);
    seconds_->setValue(shown.seconds);
    // A cut has no length.
    seconds_->setEnabled(row.has_value() && shown.choice != SlideTransition::Choice::cut);
}

void TransitionEditor::set_transition(SlideTransition::Choice choice, TransitionKind kind) {
    edit(SlideField::transition, selection().rows(), [choice, kind](Slide& slide) {
        slide.transition.choice = choice;
        // A kind not chosen is the default's, as a project reads it back.
        slide.transition.kind = choice == SlideTransition::Choice::chosen ? kind : SlideTransition{}.kind;
    });
    refresh();
}

void TransitionEditor::set_seconds(double seconds) {
    if (!std::isfinite(seconds)) return;
    seconds = std::clamp(std::round(seconds * 10) / 10, MIN_TRANSITION_SECONDS, MAX_TRANSITION_SECONDS);
    edit(SlideField::transition_seconds, selection().rows(),
         [seconds](Slide& slide) { slide.transition.seconds = seconds; });
}

}  // namespace vistaloom
