// SPDX-License-Identifier: GPL-2.0-or-later
#include "earlier_photos.h"

#include <vistaloom/slideshow_plan.h>

namespace vistaloom {

// Lets a new plan take over photos that an earlier plan has already fitted. The constructor
// indexes the earlier plan's stills by path, and find() answers from that index after stamping the
// file again. Only a pointer to the earlier plan is kept, so that plan must outlive this object.
EarlierPhotos::EarlierPhotos(const SlideshowPlan::Loaded& earlier, const Slideshow& show,
                             CanvasSize canvas, int decode_margin) {
    // On a mismatch the index stays empty, so find() returns before it reaches the unset earlier_.
    if (!(earlier.canvas == canvas) || earlier.decode_margin != decode_margin ||
        earlier.slideshow.resize != show.resize || earlier.slideshow.framing != show.framing)
        return;
    earlier_ = &earlier;
    const std::vector<Slide>& slides = earlier.slides;
    for (std::size_t i = 0; i < slides.size(); ++i) {
        // A moving photo's still too; its video is found again.
        const bool photo = earlier.clips[i].path.empty() || earlier.clips[i].before_still;
        // A photo without a stamp could not be checked later; leaving it out also lets find()
        // dereference the stamp.
        if (photo && earlier.file_stamps[i]) index_.emplace(slides[i].path, i);
    }
}

std::optional<EarlierPhotos::Photo> EarlierPhotos::find(const std::string& path) const {
    const auto found = index_.find(path);
    if (found == index_.end()) return std::nullopt;
    const std::size_t i = found->second;
    if (file_stamp(path) != earlier_->file_stamps[i]) return std::nullopt;
    Photo photo{{}, *earlier_->file_stamps[i]};
    FittedImage& fitted = photo.fitted;
    fitted.frame = earlier_->fitted[i];
    fitted.zoom_centre = earlier_->zoom_centres[i];
    // Faces and the window are kept only where the framing uses them.
    if (earlier_->slideshow.framing == Framing::faces) {
        fitted.faces = earlier_->choices.framings[i].faces;
        fitted.window = earlier_->choices.framings[i].window;
    }
    return photo;
}

}  // namespace vistaloom
