// SPDX-License-Identifier: GPL-2.0-or-later
#include "panes/settings_pane.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include "panes/generation_settings.h"
#include "panes/setting_controls.h"
#include "texts/destination_text.h"
#include "texts/tooltip_text.h"
#include "texts/window_texts.h"

namespace vistaloom {

SettingsPane::SettingsPane(SlideshowDocument& document, QWidget* parent)
    : QGroupBox(texts::settings_title(), parent) {
    auto* layout = new QVBoxLayout(this);
    auto* first_row = new QHBoxLayout();
    first_row->addWidget(new QLabel(texts::seconds_per_slide(), this));
    seconds_ = new QSpinBox(this);
    seconds_->setRange(1, 15);
    seconds_->setSingleStep(1);
    bind_setting(seconds_, document, Setting::seconds_per_slide);
    first_row->addWidget(seconds_);
    first_row->addStretch();
    more_ = new QToolButton(this);
    more_->setText(texts::more_settings());
    more_->setCheckable(true);
    more_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    more_->setArrowType(Qt::RightArrow);
    first_row->addWidget(more_);
    layout->addLayout(first_row);
    // Where the video goes, with about how large it will be.
    auto* destination_row = new QHBoxLayout();
    destination_row->addWidget(new QLabel(texts::destination(), this));
    destination_ = make_destination_combo(this);
    bind_setting(destination_, document, Setting::destination);
    destination_row->addWidget(destination_);
    expected_size_ = new QLabel(QString(), this);
    expected_size_->setObjectName(QStringLiteral("expected_size"));
    destination_row->addWidget(expected_size_);
    loudness_ = new QCheckBox(texts::loudness(), this);
    loudness_->setToolTip(wrapped_tooltip(texts::loudness_tooltip()));
    bind_setting(loudness_, document, Setting::loudness);
    destination_row->addWidget(loudness_);
    destination_row->addStretch();
    layout->addLayout(destination_row);

    // The settings made once a video, folded until opened.
    auto* section = new QWidget(this);
    auto* grid = new QGridLayout(section);
    grid->setContentsMargins(0, 0, 0, 0);
    const auto add_choice = [&](int row, int column, const QString& label, QComboBox* combo, Setting setting) {
        grid->addWidget(new QLabel(label, section), row, column);
        bind_setting(combo, document, setting);
        grid->addWidget(combo, row, column + 1);
    };
    interval_ = make_interval_combo(section);
    add_choice(0, 0, texts::transitions(), interval_, Setting::transition_interval);
    resize_ = make_resize_combo(section);
    add_choice(0, 2, texts::resize(), resize_, Setting::resize);
    framing_ = make_framing_combo(section);
    add_choice(1, 0, texts::framing(), framing_, Setting::framing);
    canvas_ = make_canvas_combo(section);
    add_choice(1, 2, texts::canvas(), canvas_, Setting::canvas);
    date_stamp_ = new QCheckBox(texts::date_stamp(), section);
    date_stamp_->setToolTip(wrapped_tooltip(texts::date_stamp_tooltip()));
    bind_setting(date_stamp_, document, Setting::date_stamp);
    grid->addWidget(date_stamp_, 2, 0, 1, 2);
    moving_photos_ = new QCheckBox(texts::moving_photos(), section);
    moving_photos_->setToolTip(wrapped_tooltip(texts::moving_photos_tooltip()));
    bind_setting(moving_photos_, document, Setting::moving_photos);
    grid->addWidget(moving_photos_, 2, 2, 1, 2);
    grid->setColumnStretch(4, 1);
    section->setVisible(false);
    layout->addWidget(section);
    // As wide folded as open, so that opening the section moves nothing
    // beside it.
    const QMargins margins = layout->contentsMargins();
    setMinimumWidth(section->minimumSizeHint().width() + margins.left() + margins.right());
    connect(more_, &QToolButton::toggled, this, [this, section](bool open) {
        section->setVisible(open);
        more_->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
    });
}

void SettingsPane::show_expected_size(std::optional<std::int64_t> bytes) {
    expected_size_->setText(bytes ? size_text(*bytes) : QString());
}

}  // namespace vistaloom
