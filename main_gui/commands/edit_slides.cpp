// SPDX-License-Identifier: GPL-2.0-or-later
#include "commands/edit_slides.h"

#include <algorithm>

#include "document/slideshow_document.h"

namespace vistaloom {
namespace {

// Above every other command's id: one per field.
constexpr int FIELD_TYPING_ID = 1000;

}  // namespace

EditSlides::EditSlides(SlideshowDocument& document, SlideField field, const std::vector<int>& rows,
                       const std::function<void(Slide&)>& edit)
    : SlideshowCommand(document, slide_field_step_name(field)), field_(field) {
    std::vector<int> sorted = rows;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    for (const int row : sorted) {
        if (row < 0 || row >= document.slide_count()) continue;
        const Slide& before = document.slides()[static_cast<std::size_t>(row)];
        Slide after = before;
        edit(after);
        if (after != before) edits_.push_back({row, before, std::move(after)});
    }
    since_last_key_.start();
}

bool EditSlides::changes() const { return !edits_.empty(); }

std::vector<int> EditSlides::rows() const {
    std::vector<int> rows;
    for (const Edit& edit : edits_) rows.push_back(edit.row);
    return rows;
}

void EditSlides::apply() {
    std::vector<std::pair<int, Slide>> slides;
    for (const Edit& edit : edits_) slides.emplace_back(edit.row, edit.after);
    document().set_slides(slides, field_);
}

void EditSlides::revert() {
    std::vector<std::pair<int, Slide>> slides;
    for (const Edit& edit : edits_) slides.emplace_back(edit.row, edit.before);
    document().set_slides(slides, field_);
}

std::vector<int> EditSlides::selected_when_applied(bool again) const { return again ? rows() : std::vector<int>{}; }

std::vector<int> EditSlides::selected_when_reverted() const { return rows(); }

int EditSlides::id() const {
    return slide_field_merges_typing(field_) ? FIELD_TYPING_ID + static_cast<int>(field_) : -1;
}

bool EditSlides::mergeWith(const QUndoCommand* other) {
    const auto* next = dynamic_cast<const EditSlides*>(other);
    if (next == nullptr || next->field_ != field_ || next->rows() != rows()) return false;
    if (since_last_key_.elapsed() > TYPING_PAUSE_MS) return false;
    for (std::size_t i = 0; i < edits_.size(); ++i) edits_[i].after = next->edits_[i].after;
    since_last_key_.restart();
    // Typed and taken back: no step at all.
    setObsolete(std::all_of(edits_.begin(), edits_.end(), [](const Edit& e) { return e.before == e.after; }));
    return true;
}

}  // namespace vistaloom
