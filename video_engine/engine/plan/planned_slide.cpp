// SPDX-License-Identifier: GPL-2.0-or-later
#include "planned_slide.h"

#include <algorithm>
#include <cmath>

#include <vistaloom/cover_order.h>
#include <vistaloom/frame_rate.h>
#include <vistaloom/moving_photo.h>

namespace vistaloom {

// Picks the slides a plan shows and turns planned slides into what other steps take: timeline
// images, joins, view paths and clip runs. slides_to_plan comes first and leaves its records
// unloaded. The conversions read what loading and timing fill in later, and leave the slides they
// are given unchanged.
std::vector<PlannedSlide> slides_to_plan(const Slideshow& show) {
    std::vector<std::size_t> rows(show.slides.size());
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = i;
    rows = cover_first(std::move(rows), static_cast<long long>(show.cover));
    std::vector<std::size_t> videos;
    if (show.moving_photos) {
        std::vector<std::string> paths;
        // The videos found are positions in this list, which follows the cover's reordering, so
        // the loop below compares them with i and not with a list row. With rows {2, 0, 1},
        // position 1 is list row 0.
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

// The slide must be loaded already, as its frame is dereferenced for the size.
TimelineImage timeline_image(const PlannedSlide& slide) {
    const FramePtr& frame = slide.fitted.frame;
    TimelineImage image{slide.slide.path, frame->width(), frame->height(), slide.zoom, slide.clip.has_value(),
                        slide.motion_frames};
    if (slide.view) {
        image.on_view = true;
        // A path that ends where it began is on view but does not move.
        image.view_moves = slide.view->path.from != slide.view->path.end();
    }
    return image;
}

namespace {

// How a slide leads into the next, as the timeline takes it.
Join join_after(const SlideTransition& transition) {
    Join join;
    switch (transition.choice) {
    // Leaves the choice to the timeline, though a length other than the default is still passed on
    // below.
    case SlideTransition::Choice::automatic: break;
    case SlideTransition::Choice::cut: join.transition = false; break;
    case SlideTransition::Choice::chosen:
        join.transition = true;
        join.kind = transition.kind;
        break;
    }
    // The video's own length is the timeline's, whatever its rounding.
    if (transition.seconds != DEFAULT_TRANSITION_SECONDS)
        join.frames = static_cast<int>(std::lround(transition.seconds * VIDEO_FPS));
    return join;
}

}  // namespace

std::vector<Join> planned_joins(const std::vector<PlannedSlide>& slides) {
    std::vector<Join> joins(slides.size());
    // With slides A, B and C, joins[1] is A's choice and joins[2] is B's; C's leads nowhere and is
    // not read.
    for (std::size_t i = 1; i < slides.size(); ++i) joins[i] = join_after(slides[i - 1].slide.transition);
    return joins;
}

std::optional<ShotView> shot_view(const PlannedSlide& slide, int width, int height) {
    if (!slide.view || !slide.fitted.view) return std::nullopt;
    return ShotView{ViewMotion(*slide.view, slide.fitted.view->frame, slide.fitted.view->cut), width, height};
}

ClipRun clip_run(const PlannedSlide& slide) {
    ClipRun run;
    // A clip is looked for first, so it wins if a slide has both.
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
