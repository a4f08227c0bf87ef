// SPDX-License-Identifier: GPL-2.0-or-later
#include "commands/remove_slides.h"

#include <algorithm>
#include <utility>

#include "document/slideshow_document.h"
#include "texts/window_texts.h"

namespace vistaloom {

RemoveSlides::RemoveSlides(SlideshowDocument& document, std::vector<int> rows)
    : RemoveSlides(document, std::move(rows), texts::remove_step()) {}

RemoveSlides::RemoveSlides(SlideshowDocument& document, std::vector<int> rows, const QString& name)
    : SlideshowCommand(document, name), cover_(document.cover()) {
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (const int row : rows)
        if (row >= 0 && row < document.slide_count())
            removed_.emplace_back(row, document.slides()[static_cast<std::size_t>(row)]);
}

void RemoveSlides::apply() {
    std::vector<int> rows;
    for (const auto& [row, slide] : removed_) rows.push_back(row);
    document().remove_slides(rows);
}

void RemoveSlides::revert() {
    for (const auto& [row, slide] : removed_) document().insert_slide(row, slide);
    document().set_cover(cover_);
}

std::vector<int> RemoveSlides::selected_when_applied(bool) const {
    if (removed_.empty() || document().slide_count() == 0) return {};
    return {std::min(removed_.front().first, document().slide_count() - 1)};
}

std::vector<int> RemoveSlides::selected_when_reverted() const {
    std::vector<int> rows;
    for (const auto& [row, slide] : removed_) rows.push_back(row);
    return rows;
}

}  // namespace vistaloom
