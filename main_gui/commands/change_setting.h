// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "commands/slideshow_command.h"
#include "document/setting.h"

namespace vistaloom {

// A setting of the whole video, named by the setting ("リサイズ",
// "ビートに合わせる", ...).
class ChangeSetting : public SlideshowCommand {
public:
    ChangeSetting(SlideshowDocument& document, Setting setting, SettingValue value);

    bool changes() const { return before_ != after_; }

protected:
    void apply() override;
    void revert() override;

private:
    Setting setting_;
    SettingValue before_;
    SettingValue after_;
};

}  // namespace vistaloom
