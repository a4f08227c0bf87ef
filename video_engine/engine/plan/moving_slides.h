// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <optional>
#include <string>

#include <vistaloom/slideshow.h>
#include "byte_range_io.h"
#include "file_stamp.h"

namespace vistaloom {

// A moving photo's video as its slide plays it.
struct PhotoMotion {
    std::string path;  // a Live Photo's MOV, or the Motion Photo itself
    ClipBytes bytes;
    // How long it plays: from `from` to the still's moment (or to the
    // slide's out point).
    double seconds = 0;
    // The video's file as it was before it was read: a Live Photo's MOV
    // changes apart from its still.
    std::optional<FileStamp> stamp;
    double from = 0;     // where in the video it starts: the slide's in point, or 0
    double length = 0;   // the whole video's, in seconds
    double moment = 0;   // the still's moment in it
};

// The video of the photo of `slide` when the slideshow plays moving photos
// and it is one whose video opens and decodes, the part of it the slide's
// in and out points trim; none otherwise (a photo that claims a video it
// does not hold whole, or trimmed to nothing, is a still, with no failure).
// `earlier`, the video an earlier plan found for the same still, unchanged
// since, is taken as it is while its own file is unchanged too, instead of
// being opened again.
std::optional<PhotoMotion> load_motion(const Slideshow& show, const Slide& slide,
                                       const std::optional<PhotoMotion>& earlier = std::nullopt);

}  // namespace vistaloom
