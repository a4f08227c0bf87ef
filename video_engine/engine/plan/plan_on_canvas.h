// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <atomic>

#include <vistaloom/canvas.h>
#include <vistaloom/progress_sink.h>
#include <vistaloom/slideshow.h>
#include <vistaloom/slideshow_plan.h>
#include "reduced_plan.h"

namespace vistaloom {

// plan() on a canvas of any size (even sides), such as a small one that
// keeps a test quick; the slideshow's canvas shape is then only its name.
SlideshowPlan plan_on_canvas(const Slideshow& slideshow, CanvasSize canvas,
                             ProgressSink* progress, const std::atomic<bool>* cancel);
// A plan on a canvas smaller than the video's that stands for the video.
SlideshowPlan plan_on_canvas(const Slideshow& slideshow, CanvasSize canvas, const ReducedPlan& reduced,
                             ProgressSink* progress, const std::atomic<bool>* cancel);

}  // namespace vistaloom
