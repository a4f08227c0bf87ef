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
        // A video that does not play leaves the photo a still, as the plan does.
        const std::optional<double> seconds = moving_video_seconds(find_moving_photo(slide.path));
        if (!seconds) {
            check.problem = ClipTrimCheck::Problem::not_a_video;
            return check;
        }
        check.video_seconds = *seconds;
    }
    if (!(slide.clip_in.value_or(0) < check.video_seconds)) check.problem = ClipTrimCheck::Problem::in_past_end;
    check.out_past_end = slide.clip_out && *slide.clip_out > check.video_seconds;
    return check;
}

}  // namespace vistaloom
