// SPDX-License-Identifier: GPL-2.0-or-later
#include "moving_slides.h"

#include <algorithm>

#include <vistaloom/engine_error.h>
#include <vistaloom/moving_photo.h>
#include "clip_reader.h"

namespace vistaloom {

std::vector<Slide> slides_to_plan(const Slideshow& show) {
    std::vector<Slide> slides = slides_in_video_order(show);
    if (!show.moving_photos) return slides;
    std::vector<std::string> paths;
    for (const Slide& slide : slides) paths.push_back(slide.path);
    const std::vector<std::size_t> videos = live_videos_among(paths);
    std::vector<Slide> kept;
    for (std::size_t i = 0; i < slides.size(); ++i) {
        // The still's own choice decides: a still kept still leaves its MOV out too.
        if (std::find(videos.begin(), videos.end(), i) == videos.end()) kept.push_back(std::move(slides[i]));
    }
    return kept;
}

std::optional<PhotoMotion> load_motion(const Slideshow& show, const Slide& slide) {
    if (!show.moving_photos || slide.keep_still) return std::nullopt;
    const MovingPhoto photo = find_moving_photo(slide.path);
    if (!photo.plays()) return std::nullopt;
    PhotoMotion motion{photo.video_path, {photo.video_offset, photo.video_length}, 0};
    try {
        const ClipReader reader(motion.path, {ClipPicture::Shape::within, 64, 64}, {}, motion.bytes);
        const double length = reader.info().seconds;
        motion.seconds = std::clamp(photo.still_seconds.value_or(length / 2), 0.0, length);
    } catch (const EngineError&) {
        return std::nullopt;
    }
    if (!(motion.seconds > 0)) return std::nullopt;
    return motion;
}

}  // namespace vistaloom
