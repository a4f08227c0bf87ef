// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "canvas.h"
#include "engine_layer.h"
#include "progress_sink.h"
#include "slideshow.h"
#include "slideshow_plan.h"

namespace vistaloom {

// The picture a player shows of a shape: half the video's canvas, each side
// rounded down to even (540 × 960 for 9:16).
CanvasSize player_canvas(CanvasShape shape);

// The slideshow planned for a player: the same choices as plan() makes for
// the same slideshow and seed (zoom kinds, transition order, timing, beats,
// framing), the words set as for the video, but every photo decoded (a JPEG
// by its scaled DCT to no less than the size it is resampled to) and fitted
// at the player's canvas, which is several times quicker and smaller than
// at the video's. Photos that `earlier`, a plan this call made before,
// fitted the same way from files unchanged since are taken from it as they
// are, so a change of words, timing, order or music is planned in a moment.
SlideshowPlan plan_for_player(const Slideshow& slideshow, ProgressSink* progress = nullptr,
                              const std::atomic<bool>* cancel = nullptr,
                              const SlideshowPlan* earlier = nullptr);

// The sound a player plays: the video's, as it will have it (the music cut
// to the plan's length, with its fades; the clips' own sound under their
// pictures, alone or with the music lowered under it), as interleaved
// 16-bit stereo samples at PLAYER_SAMPLE_RATE. Empty for a plan without
// sound, and, as in the video, for music that cannot be used.
inline constexpr int PLAYER_SAMPLE_RATE = 48000;
inline constexpr int PLAYER_CHANNELS = 2;
std::vector<std::int16_t> player_sound(const SlideshowPlan& plan,
                                       const std::atomic<bool>* cancel = nullptr);

// Whether two plans' videos sound the same: the same music settings and
// length, the same clips' sound at the same places, from files unchanged
// between the plans. A player then keeps the sound it made of one for the
// other.
bool same_sound(const SlideshowPlan& a, const SlideshowPlan& b);

}  // namespace vistaloom
