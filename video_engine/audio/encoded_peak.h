// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <memory>

#include "sound_source.h"

namespace vistaloom {

// The true peak (linear) of `sound` once through the AAC encoder the video
// uses and decoded back, as a player hears it: the encoder lets peaks grow
// past what it was given, most on dense, clipped masters. The first
// `seconds` only, as under a video of that length. Throws EngineError when
// the encoder or decoder cannot be set up.
double encoded_true_peak(std::unique_ptr<SoundSource> sound, double seconds);

}  // namespace vistaloom
