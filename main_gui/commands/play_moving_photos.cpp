// SPDX-License-Identifier: GPL-2.0-or-later
#include "commands/play_moving_photos.h"

#include <memory>

#include "commands/edit_slides.h"
#include "document/photo_statuses.h"
#include "document/slideshow_document.h"

namespace vistaloom {

void play_moving_photos(SlideshowDocument& document, const PhotoStatuses& statuses, const std::vector<int>& rows,
                        bool play) {
    std::vector<int> moving;
    for (const int row : rows)
        if (row >= 0 && row < document.slide_count() &&
            statuses.of(document.slides()[static_cast<std::size_t>(row)].path).moving)
            moving.push_back(row);
    auto command = std::make_unique<EditSlides>(document, SlideField::keep_still, moving,
                                                [play](Slide& slide) { slide.keep_still = !play; });
    if (command->changes()) document.push(std::move(command));
}

}  // namespace vistaloom
