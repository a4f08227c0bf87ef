// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <vistaloom/canvas.h>
#include <vistaloom/modes.h>
#include <vistaloom/slideshow.h>
#include "byte_range_io.h"

namespace vistaloom {

// The slides a plan shows, in video order, each with its index in the
// slideshow's list: with moving photos on, a Live Photo's MOV listed beside
// its still is left out, the still's slide plays it.
struct SlidesToPlan {
    std::vector<Slide> slides;
    std::vector<std::size_t> list_rows;
};
SlidesToPlan slides_to_plan(const Slideshow& show);

// A moving photo's video as its slide plays it.
struct PhotoMotion {
    std::string path;
    ClipBytes bytes;
    double seconds = 0;  // from the video's start to the still's moment
};

// The video of the photo at `path` when the slideshow plays moving photos
// and it is one whose video opens and decodes; none otherwise (a photo
// that claims a video it does not hold whole is a still, with no failure).
std::optional<PhotoMotion> load_motion(const Slideshow& show, const Slide& slide);

}  // namespace vistaloom
