// SPDX-License-Identifier: GPL-2.0-or-later
#include "commands/change_setting.h"

#include "document/slideshow_document.h"

namespace vistaloom {

ChangeSetting::ChangeSetting(SlideshowDocument& document, Setting setting, SettingValue value)
    : SlideshowCommand(document, setting_step_name(setting)),
      setting_(setting),
      before_(document.setting(setting)),
      after_(std::move(value)) {}

void ChangeSetting::apply() { document().set_setting(setting_, after_); }

void ChangeSetting::revert() { document().set_setting(setting_, before_); }

}  // namespace vistaloom
