// SPDX-License-Identifier: GPL-2.0-or-later
#include "plan_frames.h"

#include <utility>
#include <vector>

#include "clip_slides.h"

namespace vistaloom {

// Fills two lists side by side, a picture and a clip run for each planned slide, so that one index
// means the same slide in both, and hands them to the makers that draw the frames.
RecipeMaker frame_maker(const PlannedVideo& video) {
    std::vector<ShotPicture> pictures;
    std::vector<ClipRun> clips;
    for (const PlannedSlide& slide : video.slides) {
        pictures.push_back({slide.fitted.frame, slide.fitted.zoom_centre, slide.text_image,
                            shot_view(slide, video.canvas.width, video.canvas.height)});
        ClipRun& clip = clips.emplace_back(clip_run(slide));
        // The plan fitted a clip's first picture; of a moving photo, the still.
        if (!clip.before_still) clip.first_picture = slide.fitted.frame;
        clip.text = slide.text_image;
    }
    // The lookup owns the moved pictures and so can outlive this call; at() throws on an index
    // past the last slide.
    return with_clips(picture_maker([pictures = std::move(pictures)](std::size_t image) { return pictures.at(image); }),
                      std::move(clips), video.slideshow.resize, video.canvas);
}

}  // namespace vistaloom
