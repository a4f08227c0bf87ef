// SPDX-License-Identifier: GPL-2.0-or-later
#include <vistaloom/clip_trim.h>

#include <vistaloom/clip_types.h>
#include <vistaloom/engine_error.h>
#include <vistaloom/moving_photo.h>
#include "clip_reader.h"

namespace vistaloom {
namespace {

// A picture as small as the reader makes: only the length is wanted.
constexpr ClipPicture LENGTH_ONLY{ClipPicture::Shape::within, 16, 16};

}  // namespace

ClipTrimCheck check_clip_trim(const Slide& slide) {
    ClipTrimCheck check;
    if (is_clip_path(slide.path)) {
        check.video_seconds = ClipReader(slide.path, LENGTH_ONLY).info().seconds;
    } else {
        const MovingPhoto photo = find_moving_photo(slide.path);
        if (!photo.plays()) {
            check.problem = ClipTrimCheck::Problem::not_a_video;
            return check;
        }
        try {
            check.video_seconds =
                ClipReader(photo.video_path, LENGTH_ONLY, {}, {photo.video_offset, photo.video_length}).info().seconds;
        } catch (const EngineError&) {
            // A video that does not play leaves the photo a still, as the plan does.
            check.problem = ClipTrimCheck::Problem::not_a_video;
            return check;
        }
    }
    if (!(slide.clip_in.value_or(0) < check.video_seconds)) check.problem = ClipTrimCheck::Problem::in_past_end;
    check.out_past_end = slide.clip_out && *slide.clip_out > check.video_seconds;
    return check;
}

}  // namespace vistaloom
