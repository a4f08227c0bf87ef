// SPDX-License-Identifier: GPL-2.0-or-later
#include "moving_slides.h"

#include <algorithm>

#include <vistaloom/engine_error.h>
#include <vistaloom/moving_photo.h>
#include "clip_reader.h"

namespace vistaloom {

std::optional<PhotoMotion> load_motion(const Slideshow& show, const Slide& slide,
                                       const std::optional<PhotoMotion>& earlier) {
    if (!show.moving_photos || slide.keep_still) return std::nullopt;
    if (earlier && earlier->stamp && file_stamp(earlier->path) == earlier->stamp) return earlier;
    const MovingPhoto photo = find_moving_photo(slide.path);
    if (!photo.plays()) return std::nullopt;
    // Stamped before it is opened: a video written while it is read is
    // read again by the next plan.
    PhotoMotion motion{photo.video_path, {photo.video_offset, photo.video_length}, 0,
                       file_stamp(photo.video_path)};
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
