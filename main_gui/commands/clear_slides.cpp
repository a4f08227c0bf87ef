// SPDX-License-Identifier: GPL-2.0-or-later
#include "commands/clear_slides.h"

#include <numeric>

#include "document/slideshow_document.h"
#include "texts/window_texts.h"

namespace vistaloom {

ClearSlides::ClearSlides(SlideshowDocument& document)
    : SlideshowCommand(document, texts::clear_step()), slides_(document.slides()), cover_(document.cover()) {}

void ClearSlides::apply() {
    std::vector<int> rows(slides_.size());
    std::iota(rows.begin(), rows.end(), 0);
    document().remove_slides(rows);
}

void ClearSlides::revert() {
    for (std::size_t row = 0; row < slides_.size(); ++row) document().insert_slide(static_cast<int>(row), slides_[row]);
    document().set_cover(cover_);
}

std::vector<int> ClearSlides::selected_when_reverted() const {
    std::vector<int> rows(slides_.size());
    std::iota(rows.begin(), rows.end(), 0);
    return rows;
}

}  // namespace vistaloom
