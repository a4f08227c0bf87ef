// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "document/setting.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

namespace vistaloom {

class MusicStartControls;
class SlideshowDocument;

// A control bound to a setting of the document: it shows the setting as
// the document has it (again after every step undone or redone), and a
// choice of the user changes it by one ChangeSetting. A combo box's items
// carry the setting's values as their item data.
void bind_setting(QComboBox* combo, SlideshowDocument& document, Setting setting);
void bind_setting(QCheckBox* box, SlideshowDocument& document, Setting setting);
void bind_setting(QSpinBox* spin, SlideshowDocument& document, Setting setting);
void bind_setting(MusicStartControls* controls, SlideshowDocument& document, Setting setting);
// Words: typing changes nothing until the field is left or Enter is
// pressed, then the words are one step.
void bind_setting(QLineEdit* edit, SlideshowDocument& document, Setting setting);

// Pushes the change of `setting` to `value`, unless it is so already.
void change_setting(SlideshowDocument& document, Setting setting, const SettingValue& value);

}  // namespace vistaloom
