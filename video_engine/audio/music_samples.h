// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <algorithm>
#include <cmath>
#include <string>

#include "audio_handles.h"

namespace vistaloom {

// A queue of samples in the music format, with room for `capacity` to begin
// with (it grows as needed). Throws EngineError naming `path` when memory
// runs out.
AudioFifoPtr make_music_fifo(const std::string& path, int capacity);

// Damaged float sound can hold NaN, infinities or huge values, which the AAC
// encoder refuses and which would swamp an analysis: they become silence or
// full scale.
inline float clean_sample(float sample) {
    return std::isfinite(sample) ? std::clamp(sample, -1.0f, 1.0f) : 0.0f;
}

}  // namespace vistaloom
