// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine_layer.h"
#include "frame.h"
#include "modes.h"
#include "progress_sink.h"

namespace vistaloom {

struct RenderOptions;

// The slideshow engine. It holds only its canvas size and frame rate; every
// operation works on its arguments alone, so one engine serves any number
// of calls, also from several threads at once.
class VideoEngine {
public:
    // The twelve transition kinds, in their fixed order.
    static constexpr std::array<std::string_view, 12> TRANSITIONS = TRANSITION_NAMES;

    explicit VideoEngine(int width = 1080, int height = 1920) : width(width), height(height) {}

    const int width;
    const int height;
    const int FPS = 24;

    // Loads one image file and fits it to the width × height canvas: "fill"
    // enlarges and crops, every other mode shows the whole image over a
    // blurred copy of itself. Throws EngineError naming the file and the reason.
    FramePtr process_image(const std::string& image_path, const std::string& mode = "fit") const;

    // The same with a framing: Framing::faces places the frame to keep the
    // faces the image shows (fill mode moves the crop; fit mode shows the
    // whole image as always). Framing::center gives the frame above.
    FramePtr process_image(const std::string& image_path, const std::string& mode,
                           Framing framing) const;

    // Enlarges `frame` about its centre by `scale` and cuts it back to its own
    // size. Within 0.001 of 1.0 the frame itself is returned.
    FramePtr _apply_zoom(const FramePtr& frame, double scale) const;

    // One image's run of trunc(duration_sec × FPS) frames: "in" zooms 1.0 → 1.1,
    // "out" 1.1 → 1.0, anything else stays still. Equal frames are shared.
    FrameSequence _make_frames(const FramePtr& img_array, double duration_sec,
                               const std::string& zoom_type) const;

    // a × (1 − t) + b × t per byte in double precision, clipped and truncated.
    FramePtr _blend(const Frame& a, const Frame& b, double t) const;

    // The n_frames frames of one transition from `last_frame` to `first_frame`;
    // an unknown kind is a crossfade. Every frame is new.
    FrameSequence _transition_frames(const FramePtr& last_frame, const FramePtr& first_frame,
                                     const std::string& trans_type, int n_frames) const;

    // Makes the whole video at output_path and returns that path. Reports
    // progress to `logger` (when given) from 0 to 100.
    std::string create_video(const std::vector<std::string>& image_paths,
                             const std::string& audio_path, const std::string& output_path,
                             double duration_per_img = 3, int transition_interval = 1,
                             const std::string& mode = "fit",
                             const std::string& fade_audio = "none",
                             ProgressSink* logger = nullptr) const;

    // The same with the controls of a headless or cancellable run.
    std::string create_video(const std::vector<std::string>& image_paths,
                             const std::string& audio_path, const std::string& output_path,
                             double duration_per_img, int transition_interval,
                             const std::string& mode, const std::string& fade_audio,
                             ProgressSink* logger, const RenderOptions& options) const;
};

}  // namespace vistaloom
