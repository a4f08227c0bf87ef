// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "canvas.h"
#include "engine_layer.h"
#include "frame.h"
#include "frame_rate.h"
#include "modes.h"
#include "progress_sink.h"
#include "render_options.h"

namespace vistaloom {

// The slideshow engine. It holds only its canvas size and frame rate; every
// operation works on its arguments alone, so one engine serves any number
// of calls, also from several threads at once.
class VideoEngine {
public:
    // The twelve transition kinds, in their fixed order.
    static constexpr std::array<std::string_view, 12> TRANSITIONS = TRANSITION_NAMES;

    explicit VideoEngine(int width = 1080, int height = 1920) : width(width), height(height) {}
    explicit VideoEngine(CanvasSize canvas) : VideoEngine(canvas.width, canvas.height) {}

    const int width;
    const int height;
    const int FPS = VIDEO_FPS;

    // Loads one image file and fits it to the width × height canvas: "fill"
    // enlarges and crops, every other mode shows the whole image over a
    // blurred copy of itself. A clip (is_clip_path) gives its first frame,
    // fitted as the video fits it. Throws EngineError naming the file and the reason.
    FramePtr process_image(const std::string& image_path, const std::string& mode = "fit") const;

    // The same with a framing: Framing::faces places the frame to keep the
    // faces the image shows (fill mode moves the crop; fit mode shows the
    // whole image as always). Framing::center gives the frame above.
    FramePtr process_image(const std::string& image_path, const std::string& mode,
                           Framing framing) const;

    // Makes the whole video of the images, in video order, at output_path
    // and returns that path: plan() and render() of the slideshow these
    // settings describe, on this engine's canvas. Reports progress to
    // `logger` when given.
    std::string create_video(const std::vector<std::string>& image_paths,
                             const std::string& audio_path, const std::string& output_path,
                             double duration_per_img = 3, int transition_interval = 1,
                             const std::string& mode = "fit",
                             const std::string& fade_audio = "none",
                             ProgressSink* logger = nullptr,
                             const RenderOptions& options = {}) const;
};

}  // namespace vistaloom
