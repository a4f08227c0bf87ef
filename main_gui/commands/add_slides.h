// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <vector>

#include <QStringList>

#include <vistaloom/slideshow.h>

#include "commands/slideshow_command.h"

namespace vistaloom {

// What of `paths` (in their order) may join `slideshow`'s list: up to
// MAX_SLIDES in all, no path listed twice, and, while moving photos play,
// no Live Photo's MOV whose still is listed or added with it (the still's
// slide plays it). `full`: a path was refused for the limit, and every one
// after it.
struct SlidesToAdd {
    std::vector<Slide> slides;
    bool full = false;
};
SlidesToAdd slides_to_add(const Slideshow& slideshow, const QStringList& paths);

// "追加": slides appended to the list.
class AddSlides : public SlideshowCommand {
public:
    AddSlides(SlideshowDocument& document, std::vector<Slide> slides);

protected:
    void apply() override;
    void revert() override;
    std::vector<int> selected_when_applied(bool again) const override;
    std::vector<int> selected_when_reverted() const override;

private:
    std::vector<Slide> slides_;
    int first_row_;
};

}  // namespace vistaloom
