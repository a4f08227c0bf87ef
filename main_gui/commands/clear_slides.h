// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <vector>

#include <vistaloom/slideshow.h>

#include "commands/slideshow_command.h"

namespace vistaloom {

// "全クリア": every slide out of the list.
class ClearSlides : public SlideshowCommand {
public:
    explicit ClearSlides(SlideshowDocument& document);

protected:
    void apply() override;
    void revert() override;
    std::vector<int> selected_when_reverted() const override;

private:
    std::vector<Slide> slides_;
    int cover_;
};

}  // namespace vistaloom
