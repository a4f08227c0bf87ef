// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine_layer.h"
#include "modes.h"
#include "render_plan.h"

namespace vistaloom {

// Controls of one generation beyond the window's own settings.
struct RenderOptions {
    // With a seed the random choices (zoom types, transition order) repeat,
    // so the same inputs give the same video. Without one every run differs.
    std::optional<std::uint64_t> seed;
    // Set from any thread to stop the run between frames; the call then
    // throws RenderCancelled and leaves no output file behind.
    const std::atomic<bool>* cancel = nullptr;
    // Called once the random choices are made, before any frame is written.
    std::function<void(const RenderPlan&)> on_plan;
    // When not empty, every frame is written there as a lossless PNG
    // (frame-000000.png, ...) instead of an MP4 at the output path.
    std::string frames_dir;
    // Timing that follows the music, when a music file is given and exists.
    // beat_sync: every join of two pictures (the first frame of the
    // transition, or the cut) on a beat, each picture held the whole number
    // of beats or bars closest to the seconds per image. fit_music: the
    // seconds per image chosen so that the video ends with the music.
    // Music without a usable pulse, or too short or too long to fit 1–15 s
    // per picture, is reported as a status line and timed as well as it can.
    bool beat_sync = false;
    bool fit_music = false;
    // Where each frame stands on its image; faces looks for faces in every
    // image while loading it.
    Framing framing = Framing::center;
};

}  // namespace vistaloom
