// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "commands/slideshow_command.h"

namespace vistaloom {

// "カバーに設定": the photo at `row` opens the video.
class SetCover : public SlideshowCommand {
public:
    SetCover(SlideshowDocument& document, int row);

protected:
    void apply() override;
    void revert() override;
    std::vector<int> selected_when_applied(bool again) const override;
    std::vector<int> selected_when_reverted() const override;

private:
    int row_;
    int old_row_;
};

}  // namespace vistaloom
