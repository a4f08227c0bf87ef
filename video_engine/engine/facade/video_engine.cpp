// SPDX-License-Identifier: GPL-2.0-or-later
#include <vistaloom/video_engine.h>

#include <vistaloom/clip_types.h>
#include "clip_slides.h"
#include "process_image.h"

// The fitting of one image, named as callers know it. Mode names are parsed here.

namespace vistaloom {

FramePtr VideoEngine::process_image(const std::string& image_path, const std::string& mode) const {
    return process_image(image_path, mode, Framing::center);
}

FramePtr VideoEngine::process_image(const std::string& image_path, const std::string& mode,
                                    Framing framing) const {
    // A clip shows its first frame, fitted as the video fits it.
    if (is_clip_path(image_path))
        return load_clip(Slide{image_path, {}, {}}, parse_resize_mode(mode), {width, height}).first.frame;
    return fit_image(image_path, parse_resize_mode(mode), framing, width, height).frame;
}

}  // namespace vistaloom
