// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "modes.h"

namespace vistaloom {

// The choices of one generation, made before any frame: what the video will
// show, in order. Handed to RenderOptions::on_plan.
struct RenderPlan {
    struct Image {
        std::string path;  // as given, in video order
        ZoomType zoom = ZoomType::none;
    };
    struct Transition {
        int boundary = 0;  // the index of the image it leads into
        TransitionKind kind = TransitionKind::crossfade;
    };

    int fps = 24;
    int width = 1080;
    int height = 1920;
    double seconds_per_image = 3;
    int transition_interval = 1;
    ResizeMode resize = ResizeMode::fit;
    std::size_t total_frames = 0;
    std::vector<Image> images;
    std::vector<TransitionKind> transition_pool;  // all twelve kinds, in pool order
    std::vector<Transition> transitions;          // only the boundaries that got one
};

}  // namespace vistaloom
