// SPDX-License-Identifier: GPL-2.0-or-later
#include "panes/setting_controls.h"

#include <cmath>
#include <memory>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>

#include "commands/change_setting.h"
#include "document/slideshow_document.h"
#include "panes/music_start_controls.h"

namespace vistaloom {
namespace {

// Shows the document's value on `control` now and after every change of a
// setting (one can follow another: the loudness follows the destination),
// without that showing being taken for a choice.
template <typename Control, typename Show>
void follow(Control* control, const SlideshowDocument& document, Setting setting, Show show) {
    const auto refresh = [control, &document, setting, show] {
        // Signals of the control stay blocked until the lambda returns, so showing a value cannot
        // run the handler that bind_setting connects and push a further command.
        const QSignalBlocker quiet(control);
        show(document.setting(setting));
    };
    // The control is the context object, so the connection ends when the control is destroyed.
    QObject::connect(&document, &SlideshowDocument::changed, control, [refresh](const DocumentChange& change) {
        if (change.kind == DocumentChange::Kind::replaced ||
            change.kind == DocumentChange::Kind::setting)
            refresh();
    });
    refresh();
}

}  // namespace

void change_setting(SlideshowDocument& document, Setting setting, const SettingValue& value) {
    auto command = std::make_unique<ChangeSetting>(document, setting, value);
    // The command itself tells whether it changes anything, and is discarded if not. A line edit
    // left untouched still emits editingFinished, which would otherwise add an empty step.
    if (command->changes()) document.push(std::move(command));
}

// The combo needs its items before it is bound, because the document's value is looked up among
// them at once.
void bind_setting(QComboBox* combo, SlideshowDocument& document, Setting setting) {
    follow(combo, document, setting, [combo](const SettingValue& value) {
        if (const int* chosen = std::get_if<int>(&value)) {
            const int index = combo->findData(*chosen);
            // A value that no item carries leaves the combo on its former choice and the document
            // as it was.
            if (index >= 0) combo->setCurrentIndex(index);
        }
    });
    QObject::connect(combo, &QComboBox::currentIndexChanged, combo, [combo, &document, setting] {
        change_setting(document, setting, combo->currentData().toInt());
    });
}

void bind_setting(QCheckBox* box, SlideshowDocument& document, Setting setting) {
    follow(box, document, setting, [box](const SettingValue& value) {
        if (const bool* ticked = std::get_if<bool>(&value)) box->setChecked(*ticked);
    });
    QObject::connect(box, &QCheckBox::toggled, box,
                     [&document, setting](bool ticked) { change_setting(document, setting, ticked); });
}

void bind_setting(QSpinBox* spin, SlideshowDocument& document, Setting setting) {
    // A number typed is one step, taken when it is entered (Enter, leaving
    // the box, the arrows), not one step and one plan a keystroke.
    spin->setKeyboardTracking(false);
    follow(spin, document, setting, [spin](const SettingValue& value) {
        // The box shows whole seconds: 4.5 would appear as 5 while the document keeps 4.5 until
        // the user changes the number.
        if (const double* seconds = std::get_if<double>(&value)) spin->setValue(static_cast<int>(std::lround(*seconds)));
    });
    QObject::connect(spin, &QSpinBox::valueChanged, spin, [&document, setting](int seconds) {
        // The cast makes the variant hold a double, the alternative read when showing the value. A
        // plain int would be stored as the kind the combos use, and this box would ignore it.
        change_setting(document, setting, static_cast<double>(seconds));
    });
}

void bind_setting(MusicStartControls* controls, SlideshowDocument& document, Setting setting) {
    follow(controls, document, setting, [controls](const SettingValue& value) {
        // "時間を指定" at 0 s starts where "曲の最初から" does: the choice stays.
        if (const MusicStart* start = std::get_if<MusicStart>(&value); start && controls->value() != *start)
            controls->set_value(*start);
    });
    QObject::connect(controls, &MusicStartControls::changed, controls, [controls, &document, setting] {
        change_setting(document, setting, controls->value());
    });
}

void bind_setting(QLineEdit* edit, SlideshowDocument& document, Setting setting) {
    follow(edit, document, setting, [edit](const SettingValue& value) {
        if (const std::string* words = std::get_if<std::string>(&value)) {
            const QString shown = QString::fromStdString(*words);
            // Setting the same text again would move the cursor and drop the field's own undo
            // history, so equal words are left alone.
            if (edit->text() != shown) edit->setText(shown);
        }
    });
    QObject::connect(edit, &QLineEdit::editingFinished, edit, [edit, &document, setting] {
        change_setting(document, setting, edit->text().toStdString());
    });
}

}  // namespace vistaloom
