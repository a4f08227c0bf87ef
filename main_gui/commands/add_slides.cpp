// SPDX-License-Identifier: GPL-2.0-or-later
#include "commands/add_slides.h"

#include <algorithm>
#include <numeric>

#include "document/slideshow_document.h"
#include "texts/moving_photo_text.h"
#include "texts/window_texts.h"

namespace vistaloom {

SlidesToAdd slides_to_add(const Slideshow& slideshow, const QStringList& given) {
    QStringList listed;
    for (const Slide& slide : slideshow.slides) listed.append(QString::fromStdString(slide.path));
    const QStringList paths = slideshow.moving_photos ? without_live_videos(listed, given) : given;
    SlidesToAdd adding;
    for (const QString& path : paths) {
        // The limit comes before the duplicate test: a full list refuses
        // even the photos it already holds.
        if (listed.size() >= static_cast<qsizetype>(MAX_SLIDES)) {
            adding.full = true;
            break;
        }
        if (listed.contains(path)) continue;
        listed.append(path);
        adding.slides.push_back({path.toStdString(), std::nullopt, {}});
    }
    return adding;
}

AddSlides::AddSlides(SlideshowDocument& document, std::vector<Slide> slides)
    : SlideshowCommand(document, texts::add_step()),
      slides_(std::move(slides)),
      first_row_(document.slide_count()) {}

void AddSlides::apply() {
    int row = first_row_;
    for (const Slide& slide : slides_) document().insert_slide(row++, slide);
}

void AddSlides::revert() {
    std::vector<int> rows(slides_.size());
    std::iota(rows.begin(), rows.end(), first_row_);
    document().remove_slides(rows);
}

std::vector<int> AddSlides::selected_when_applied(bool again) const {
    if (!again) return {};
    std::vector<int> rows(slides_.size());
    std::iota(rows.begin(), rows.end(), first_row_);
    return rows;
}

std::vector<int> AddSlides::selected_when_reverted() const {
    // Where the slides were: the new last row.
    if (document().slide_count() == 0) return {};
    return {std::min(first_row_, document().slide_count() - 1)};
}

}  // namespace vistaloom
