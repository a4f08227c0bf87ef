// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <atomic>
#include <string>

#include "engine_layer.h"
#include "progress_sink.h"
#include "slideshow_plan.h"

namespace vistaloom {

// Writes the plan's video at `output_path` as an MP4 (H.264, with the
// plan's music as AAC when it has any): made in a temporary file beside it
// and put in place only when complete, so a failure or a cancel leaves
// nothing there and an existing file as it was. Reports the music step and
// the writing; `cancel`, when set from any thread, ends the call with
// RenderCancelled between frames.
void render(const SlideshowPlan& plan, const std::string& output_path,
            ProgressSink* progress = nullptr, const std::atomic<bool>* cancel = nullptr);

// Writes every frame of the plan's video as a lossless PNG in `frames_dir`
// (frame-000000.png, ...), made if need be. No sound.
void render_frames(const SlideshowPlan& plan, const std::string& frames_dir,
                   ProgressSink* progress = nullptr, const std::atomic<bool>* cancel = nullptr);

}  // namespace vistaloom
