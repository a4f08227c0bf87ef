// SPDX-License-Identifier: GPL-2.0-or-later
#include "planned_slide.h"

#include <algorithm>

#include <vistaloom/cover_order.h>
#include <vistaloom/moving_photo.h>

namespace vistaloom {

std::vector<PlannedSlide> slides_to_plan(const Slideshow& show) {
    std::vector<std::size_t> rows(show.slides.size());
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = i;
    rows = cover_first(std::move(rows), static_cast<long long>(show.cover));
    std::vector<std::size_t> videos;
    if (show.moving_photos) {
        std::vector<std::string> paths;
        for (const std::size_t row : rows) paths.push_back(show.slides[row].path);
        videos = live_videos_among(paths);
    }
    std::vector<PlannedSlide> slides;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The still's own choice decides: a still kept still leaves its MOV out too.
        if (std::find(videos.begin(), videos.end(), i) != videos.end()) continue;
        PlannedSlide& planned = slides.emplace_back();
        planned.slide = show.slides[rows[i]];
        planned.list_row = rows[i];
    }
    return slides;
}

TimelineImage timeline_image(const PlannedSlide& slide) {
    const FramePtr& frame = slide.fitted.frame;
    return {slide.slide.path, frame->width(), frame->height(), slide.zoom, slide.clip.has_value(),
            slide.motion_frames};
}

ClipRun clip_run(const PlannedSlide& slide) {
    ClipRun run;
    if (slide.clip) {
        run = {slide.slide.path, slide.run_frames};
        run.from = slide.clip->in;
    } else if (slide.motion) {
        run = {slide.motion->path, slide.motion_frames, slide.motion->bytes, true};
        run.from = slide.motion->from;
    }
    return run;
}

}  // namespace vistaloom
