// SPDX-License-Identifier: GPL-2.0-or-later
#include <vistaloom/video_engine.h>

#include "process_image.h"
#include "transitions.h"
#include "zoom.h"

// The frame operations of the engine, named as callers know them, over the
// free functions of the motion layer. Mode and kind names are parsed here.

namespace vistaloom {

FramePtr VideoEngine::process_image(const std::string& image_path, const std::string& mode) const {
    return fit_image(image_path, parse_resize_mode(mode), width, height);
}

FramePtr VideoEngine::process_image(const std::string& image_path, const std::string& mode,
                                    Framing framing) const {
    return fit_image(image_path, parse_resize_mode(mode), framing, width, height).frame;
}

FramePtr VideoEngine::_apply_zoom(const FramePtr& frame, double scale) const {
    return zoom_frame(frame, scale);
}

FrameSequence VideoEngine::_make_frames(const FramePtr& img_array, double duration_sec,
                                        const std::string& zoom_type) const {
    return zoom_run(img_array, parse_zoom_type(zoom_type), run_frame_count(duration_sec, FPS));
}

FramePtr VideoEngine::_blend(const Frame& a, const Frame& b, double t) const {
    return blend_frames(a, b, t);
}

FrameSequence VideoEngine::_transition_frames(const FramePtr& last_frame,
                                              const FramePtr& first_frame,
                                              const std::string& trans_type, int n_frames) const {
    return transition_frames(*last_frame, *first_frame, parse_transition_kind(trans_type),
                             n_frames);
}

}  // namespace vistaloom
