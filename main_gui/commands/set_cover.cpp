// SPDX-License-Identifier: GPL-2.0-or-later
#include "commands/set_cover.h"

#include "document/slideshow_document.h"
#include "texts/window_texts.h"

namespace vistaloom {

// The old cover row is read from the document here, so the command has to be built before the
// cover changes.
SetCover::SetCover(SlideshowDocument& document, int row)
    : SlideshowCommand(document, texts::set_cover_step()), row_(row), old_row_(document.cover()) {}

void SetCover::apply() { document().set_cover(row_); }

void SetCover::revert() { document().set_cover(old_row_); }

// Empty the first time, so redo() leaves the selection alone; a later redo selects the new cover.
std::vector<int> SetCover::selected_when_applied(bool again) const {
    if (!again) return {};
    return {row_};
}

std::vector<int> SetCover::selected_when_reverted() const { return {old_row_}; }

}  // namespace vistaloom
