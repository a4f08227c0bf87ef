// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "slideshow.h"

namespace vistaloom {

// What the file of a trimmed slide (Slide::clip_in, clip_out) makes of its
// in and out points: what a story's line cannot tell alone, looked at
// before any work.
struct ClipTrimCheck {
    enum class Problem {
        none,
        not_a_video,  // a photo with no video of its own to trim
        in_past_end,  // the in point at or past the end of the video
    };
    Problem problem = Problem::none;
    double video_seconds = 0;   // the length of the clip, or of the photo's video
    bool out_past_end = false;  // the out point lies past that end: it plays to the end
};

// Opens the clip of `slide`, or finds its photo's video (a Live or Motion
// Photo's), for its length; nothing is decoded past its first frame.
// Throws EngineError naming the file for a clip that cannot be read, as the
// plan would.
ClipTrimCheck check_clip_trim(const Slide& slide);

}  // namespace vistaloom
