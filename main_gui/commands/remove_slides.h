// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <utility>
#include <vector>

#include <vistaloom/slideshow.h>

#include "commands/slideshow_command.h"

namespace vistaloom {

// "削除": the rows taken out of the list; the row after the first of them
// is selected (the new last one when they were last), so that Delete again
// removes it.
class RemoveSlides : public SlideshowCommand {
public:
    RemoveSlides(SlideshowDocument& document, std::vector<int> rows);
    // The same step under another name.
    RemoveSlides(SlideshowDocument& document, std::vector<int> rows, const QString& name);

protected:
    void apply() override;
    void revert() override;
    std::vector<int> selected_when_applied(bool again) const override;
    std::vector<int> selected_when_reverted() const override;

private:
    std::vector<std::pair<int, Slide>> removed_;  // by row, lowest first
    int cover_;
};

}  // namespace vistaloom
