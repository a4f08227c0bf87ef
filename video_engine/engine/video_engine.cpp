// SPDX-License-Identifier: GPL-2.0-or-later
#include <vistaloom/video_engine.h>

#include "process_image.h"

// The fitting of one image, named as callers know it. Mode names are parsed here.

namespace vistaloom {

FramePtr VideoEngine::process_image(const std::string& image_path, const std::string& mode) const {
    return fit_image(image_path, parse_resize_mode(mode), width, height);
}

FramePtr VideoEngine::process_image(const std::string& image_path, const std::string& mode,
                                    Framing framing) const {
    return fit_image(image_path, parse_resize_mode(mode), framing, width, height).frame;
}

}  // namespace vistaloom
