// SPDX-License-Identifier: GPL-2.0-or-later
#include "earlier_photos.h"

namespace vistaloom {

EarlierPhotos::EarlierPhotos(const PlannedVideo& earlier, const Slideshow& show, CanvasSize canvas,
                             int decode_margin) {
    if (!(earlier.canvas == canvas) || earlier.decode_margin != decode_margin ||
        earlier.slideshow.resize != show.resize || earlier.slideshow.framing != show.framing)
        return;
    earlier_ = &earlier;
    const std::vector<PlannedSlide>& slides = earlier.slides;
    for (std::size_t i = 0; i < slides.size(); ++i) {
        // A moving photo's still too.
        if (!slides[i].clip && slides[i].stamp) index_.emplace(slides[i].slide.path, i);
    }
}

std::optional<EarlierPhotos::Photo> EarlierPhotos::find(const Slide& wanted) const {
    const auto found = index_.find(wanted.path);
    if (found == index_.end()) return std::nullopt;
    const PlannedSlide& slide = earlier_->slides[found->second];
    // A picture made for a view path holds that path's views only.
    if (slide.slide.view != wanted.view) return std::nullopt;
    if (file_stamp(wanted.path) != slide.stamp) return std::nullopt;
    // Fitted the same way: its faces and window too, where the framing has them.
    return Photo{slide.fitted, *slide.stamp, slide.motion};
}

}  // namespace vistaloom
