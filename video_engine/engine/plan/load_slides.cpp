// SPDX-License-Identifier: GPL-2.0-or-later
#include "load_slides.h"

#include <utility>

#include <vistaloom/clip_types.h>
#include "cancel_check.h"
#include "earlier_photos.h"
#include "memory_budget.h"
#include "picture_text.h"
#include "platform.h"
#include "prefetch_queue.h"

namespace vistaloom {
namespace {

// What a loader thread makes of one slide: all of it but its frame, which
// it hands over to the queue.
void load_slide(PlannedSlide& planned, const Slideshow& show, CanvasSize canvas, int decode_margin,
                const EarlierPhotos& earlier, MemoryGate& photos) {
    const Slide& slide = planned.slide;
    if (is_clip_path(slide.path)) {
        planned.stamp = file_stamp(slide.path);
        LoadedClip clip = load_clip(slide, show.resize, canvas);
        planned.fitted = std::move(clip.first);
        planned.clip = clip.clip;
    } else if (std::optional<EarlierPhotos::Photo> photo = earlier.find(slide)) {
        planned.fitted = std::move(photo->fitted);
        planned.stamp = photo->stamp;
        planned.motion = load_motion(show, slide, photo->motion);
    } else {
        // Stamped first: a file written while it is decoded is decoded
        // again by the next plan.
        planned.stamp = file_stamp(slide.path);
        planned.fitted = slide.view ? fit_view(slide.path, *slide.view, canvas.width, canvas.height, decode_margin, &photos)
                                    : fit_image(slide.path, show.resize, show.framing, canvas.width,
                                                canvas.height, decode_margin, &photos);
        planned.motion = load_motion(show, slide);
    }
    if (show.date_stamp || show.cards.subtitle_from_dates) planned.shot_on = read_shooting_date(slide.path);
    planned.text = slide_text(slide, show, show.date_stamp ? planned.shot_on : std::nullopt);
}

}  // namespace

std::vector<PlannedSlide> load_slides(std::vector<PlannedSlide> slides, const Slideshow& show,
                                      CanvasSize canvas, const ReducedPlan& reduced, RandomChoices& random,
                                      const ProgressReport& report, const std::atomic<bool>* cancel) {
    const std::size_t n = slides.size();
    const EarlierPhotos earlier = reduced.earlier ? EarlierPhotos(*reduced.earlier, show, canvas,
                                                                  reduced.decode_margin)
                                                  : EarlierPhotos();
    // What a photo's decoding and fitting free on its thread goes back to
    // the system at once, so that it is free for the next photo on any
    // thread, as the budget counts on.
    platform::return_large_blocks_when_freed();
    const MemoryBudget budget = MemoryBudget::here(canvas.width, canvas.height);
    MemoryGate photos(budget.loading_bytes());
    // Each loader fills its own slide before handing its frame over; the
    // slide is read here only after that.
    PrefetchQueue loading(
        n,
        [&](std::size_t i) {
            load_slide(slides[i], show, canvas, reduced.decode_margin, earlier, photos);
            return std::exchange(slides[i].fitted.frame, nullptr);
        },
        {.workers = budget.stages().loaders, .cancel = cancel});
    for (std::size_t i = 0; i < n; ++i) {
        check_cancel(cancel);
        report.loading(i, n);
        PlannedSlide& planned = slides[i];
        planned.fitted.frame = loading.take(i);
        // Drawn here while the loaders go on with the next slides: on one
        // thread, whose memory for the drawing serves every slide, where
        // each thread of the pool would keep some of its own.
        planned.text_image = draw_picture_text(planned.text, reduced.video, canvas);
        // Drawn for every slide, so that the slides after one that chose its
        // zoom, or a clip, keep theirs. A clip never zooms, nor a photo
        // moving along its view path.
        const ZoomType zoom = random.zoom_type();
        planned.zoom = planned.clip || planned.fitted.view ? ZoomType::none : planned.slide.zoom.value_or(zoom);
    }
    return slides;
}

}  // namespace vistaloom
