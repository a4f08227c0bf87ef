// SPDX-License-Identifier: GPL-2.0-or-later
#include "moving_slides.h"

#include <algorithm>

#include <vistaloom/cover_order.h>
#include <vistaloom/engine_error.h>
#include <vistaloom/moving_photo.h>
#include "clip_reader.h"

namespace vistaloom {

// Decides which slides a plan shows, and finds the video that a moving photo plays.
// slides_to_plan() puts the list in cover order and drops the videos that belong to a still beside
// them, filling both result lists in step. load_motion() then takes a single slide and tries its
// video out. With moving photos off, no slide is dropped and no video is looked for.
SlidesToPlan slides_to_plan(const Slideshow& show) {
    std::vector<std::size_t> rows(show.slides.size());
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = i;
    rows = cover_first(std::move(rows), static_cast<long long>(show.cover));
    SlidesToPlan planned;
    if (!show.moving_photos) {
        // rows is empty after this move, so the loop has to read planned.list_rows.
        planned.list_rows = std::move(rows);
        for (const std::size_t row : planned.list_rows) planned.slides.push_back(show.slides[row]);
        return planned;
    }
    std::vector<std::string> paths;
    for (const std::size_t row : rows) paths.push_back(show.slides[row].path);
    // These are positions in paths, not rows of the slideshow's list: with rows {2, 0, 1} and
    // videos {1}, list row 0 is left out.
    const std::vector<std::size_t> videos = live_videos_among(paths);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The still's own choice decides: a still kept still leaves its MOV out too.
        if (std::find(videos.begin(), videos.end(), i) != videos.end()) continue;
        planned.slides.push_back(show.slides[rows[i]]);
        planned.list_rows.push_back(rows[i]);
    }
    return planned;
}

std::optional<PhotoMotion> load_motion(const Slideshow& show, const Slide& slide) {
    if (!show.moving_photos || slide.keep_still) return std::nullopt;
    const MovingPhoto photo = find_moving_photo(slide.path);
    if (!photo.plays()) return std::nullopt;
    PhotoMotion motion{photo.video_path, {photo.video_offset, photo.video_length}, 0};
    try {
        // Opened only to prove that the video decodes and to learn its length, so a tiny picture
        // will do.
        const ClipReader reader(motion.path, {ClipPicture::Shape::within, 64, 64}, {}, motion.bytes);
        const double length = reader.info().seconds;
        // For a 3 second video, no still time gives 1.5, and a still time of 5 gives 3.
        motion.seconds = std::clamp(photo.still_seconds.value_or(length / 2), 0.0, length);
    } catch (const EngineError&) {
        return std::nullopt;
    }
    // A still at the very start leaves nothing to play before it; written this way round, the test
    // turns NaN away too.
    if (!(motion.seconds > 0)) return std::nullopt;
    return motion;
}

}  // namespace vistaloom
