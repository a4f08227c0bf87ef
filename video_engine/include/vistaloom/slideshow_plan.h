// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <optional>

#include "canvas.h"
#include "engine_layer.h"
#include "progress_sink.h"
#include "render_plan.h"
#include "slideshow.h"

namespace vistaloom {

struct PlannedVideo;  // the engine's own: the slides planned and the timeline

// A slideshow with every choice made: each image loaded and fitted to the
// canvas (its faces found when framing asks for them), its zoom kind, the
// order of the transitions, each picture's timing (on the music's beats
// when asked). What it shows never changes once made; the frame sources
// and renders made from one plan all show the same video. Copies share
// the loaded images.
class SlideshowPlan {
public:
    explicit SlideshowPlan(std::shared_ptr<const PlannedVideo> video);

    const Slideshow& slideshow() const;
    // The choices, as the JSON plan writes them.
    const RenderPlan& choices() const;
    CanvasSize canvas() const;
    int fps() const;
    std::size_t frame_count() const;
    double seconds() const;

    const PlannedVideo& video() const { return *video_; }

private:
    std::shared_ptr<const PlannedVideo> video_;
};

// Makes the plan of a slideshow: loads and fits every slide, in order (the
// first that fails ends the call with its EngineError), measures or beat-
// tracks the music when the timing follows it, and makes every random
// choice. Reports loading, the music's analysis and the assembly to
// `progress`; `cancel`, when set from any thread, ends the call with
// RenderCancelled.
SlideshowPlan plan(const Slideshow& slideshow, ProgressSink* progress = nullptr,
                   const std::atomic<bool>* cancel = nullptr);

// The length in seconds of the video a slideshow makes, as its description
// alone fixes it, with nothing loaded: the photos' holds. None when clips
// or timing that follows the music leave it to plan().
std::optional<double> described_seconds(const Slideshow& slideshow);

}  // namespace vistaloom
