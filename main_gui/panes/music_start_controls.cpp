// SPDX-License-Identifier: GPL-2.0-or-later
#include "panes/music_start_controls.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>

#include "panes/generation_settings.h"
#include "panes/song_waveform.h"
#include "texts/tooltip_text.h"
#include "texts/window_texts.h"

namespace vistaloom {

namespace {

// Songs run a few minutes; an hour is more than any of them.
constexpr double LONGEST_START_SECONDS = 3600;

}  // namespace

MusicStartControls::MusicStartControls(QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(texts::music_start(), this));
    combo_ = new QComboBox(this);
    combo_->addItem(texts::music_from_its_start(), static_cast<int>(Choice::beginning));
    combo_->addItem(texts::music_from_its_best_part(), static_cast<int>(Choice::best_part));
    combo_->addItem(texts::music_from_a_time(), static_cast<int>(Choice::seconds));
    combo_->setToolTip(wrapped_tooltip(texts::music_start_tooltip()));
    row->addWidget(combo_);
    seconds_ = new QDoubleSpinBox(this);
    seconds_->setRange(0, LONGEST_START_SECONDS);
    // A time typed is one step once it is entered, as the settings' numbers are.
    seconds_->setKeyboardTracking(false);
    seconds_->setDecimals(1);
    seconds_->setSingleStep(0.5);
    seconds_->setSuffix(texts::seconds_suffix());
    seconds_->setVisible(false);
    row->addWidget(seconds_);
    // The song's waveform, to pick the time on: a click sets the seconds.
    // In the row, so that the window grows no taller for it.
    waveform_ = new SongWaveform(this);
    waveform_->setToolTip(wrapped_tooltip(texts::waveform_tooltip()));
    waveform_->setVisible(false);
    row->addWidget(waveform_, 1);
    row->addStretch();
    connect(combo_, &QComboBox::currentIndexChanged, this, &MusicStartControls::_choice_changed);
    connect(seconds_, &QDoubleSpinBox::valueChanged, this, &MusicStartControls::changed);
    connect(seconds_, &QDoubleSpinBox::valueChanged, waveform_, &SongWaveform::set_marked);
    connect(waveform_, &SongWaveform::picked, seconds_, &QDoubleSpinBox::setValue);
}

MusicStart MusicStartControls::value() const {
    switch (chosen<Choice>(combo_)) {
        case Choice::best_part: return {true, 0};
        case Choice::seconds: return {false, seconds_->value()};
        case Choice::beginning: break;
    }
    return {};
}

void MusicStartControls::set_value(const MusicStart& start) {
    const Choice choice = start.best_part      ? Choice::best_part
                          : start.seconds > 0 ? Choice::seconds
                                              : Choice::beginning;
    if (choice == Choice::seconds) seconds_->setValue(start.seconds);
    combo_->setCurrentIndex(combo_->findData(static_cast<int>(choice)));
}

void MusicStartControls::set_music(const QString& path) {
    // The same song keeps its waveform.
    if (path == music_ && shown_music_) return;
    music_ = path;
    shown_music_.reset();
    _show_waveform();
}

// The song is analysed for its waveform only once a time is to be picked.
void MusicStartControls::_show_waveform() {
    const bool picking = chosen<Choice>(combo_) == Choice::seconds;
    seconds_->setVisible(picking);
    waveform_->setVisible(picking);
    if (picking && shown_music_ != music_) {
        waveform_->show_song(music_);
        shown_music_ = music_;
    }
}

void MusicStartControls::_choice_changed() {
    _show_waveform();
    emit changed();
}

}  // namespace vistaloom
