// SPDX-License-Identifier: GPL-2.0-or-later
#include "commands/slideshow_command.h"

#include "document/slideshow_document.h"

namespace vistaloom {

SlideshowCommand::SlideshowCommand(SlideshowDocument& document, const QString& name) : document_(document) {
    setText(name);
}

// QUndoStack::push() calls redo(), so the first run comes through here too; done_before_ is handed
// on before it is set, which makes `again` false for that run alone.
void SlideshowCommand::redo() {
    apply();
    const std::vector<int> rows = selected_when_applied(done_before_);
    done_before_ = true;
    if (!rows.empty()) document_.ask_to_select(rows);
}

// done_before_ stays true here, so the next redo() counts as a repeat.
void SlideshowCommand::undo() {
    revert();
    const std::vector<int> rows = selected_when_reverted();
    if (!rows.empty()) document_.ask_to_select(rows);
}

std::vector<int> SlideshowCommand::selected_when_applied(bool) const { return {}; }

std::vector<int> SlideshowCommand::selected_when_reverted() const { return {}; }

}  // namespace vistaloom
