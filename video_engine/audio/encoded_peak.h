// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "sound_source.h"

namespace vistaloom {

// Makes the same sound afresh, from its start, each time it is called.
using SoundMaker = std::function<std::unique_ptr<SoundSource>()>;

// The true peak (linear) of the first `samples` of the sound once through
// the AAC encoder the video uses and decoded back, as a player hears it:
// the encoder lets peaks grow past what it was given, most on dense, loud
// masters, and by how much depends on what it has been through, so all of
// it goes through. In stretches side by side on the worker pool, each
// encoded from a second before it (what the encoder made of that second
// not measured), so the wait is a share of one encoding. Throws
// EngineError when the encoder or decoder cannot be set up.
double encoded_true_peak(const SoundMaker& make, std::int64_t samples);

}  // namespace vistaloom
