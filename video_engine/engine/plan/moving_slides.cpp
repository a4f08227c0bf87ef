// SPDX-License-Identifier: GPL-2.0-or-later
#include "moving_slides.h"

#include <algorithm>

#include <vistaloom/moving_photo.h>

namespace vistaloom {

namespace {

// The part of the video the slide plays: from its in point (the video's
// start) to its out point (the still's moment, or the video's end for an in
// point after that), within the video; none when that is nothing.
std::optional<PhotoMotion> trimmed(PhotoMotion motion, const Slide& slide) {
    motion.from = 0;
    motion.seconds = motion.moment;
    if (slide.trimmed()) {
        motion.from = std::clamp(slide.clip_in.value_or(0), 0.0, motion.length);
        const double out = slide.clip_out ? *slide.clip_out
                                          : (motion.moment > motion.from ? motion.moment : motion.length);
        motion.seconds = std::min(out, motion.length) - motion.from;
    }
    if (!(motion.seconds > 0)) return std::nullopt;
    return motion;
}

}  // namespace

std::optional<PhotoMotion> load_motion(const Slideshow& show, const Slide& slide,
                                       const std::optional<PhotoMotion>& earlier) {
    if (!show.moving_photos || slide.keep_still) return std::nullopt;
    if (earlier && earlier->stamp && file_stamp(earlier->path) == earlier->stamp) return trimmed(*earlier, slide);
    const MovingPhoto photo = find_moving_photo(slide.path);
    if (!photo.plays()) return std::nullopt;
    // Stamped before it is opened: a video written while it is read is
    // read again by the next plan.
    PhotoMotion motion{photo.video_path, {photo.video_offset, photo.video_length}, 0,
                       file_stamp(photo.video_path)};
    const std::optional<double> length = moving_video_seconds(photo);
    if (!length) return std::nullopt;
    motion.length = *length;
    motion.moment = std::clamp(photo.still_seconds.value_or(motion.length / 2), 0.0, motion.length);
    return trimmed(std::move(motion), slide);
}

}  // namespace vistaloom
