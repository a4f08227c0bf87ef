// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "beat_tracker.h"
#include "spectral_flux.h"

namespace vistaloom {

// Marks the first beat of each bar among beats that follow a pulse, and
// sets beats_per_bar: 3, 4, or 2 where the bar is not clearly of four.
// Each beat is scored by what changes on it in the sound of `flux` (the
// harmony from the beat before to the beat after, a bass note or a kick
// starting); the meter and the bar's first beat are those whose beats score
// clearly above the rest. Music whose beats all sound alike (clicks, a
// steady drum loop without a change of harmony) gets no bars: beats_per_bar
// stays 0 and no beat is marked.
void find_bars(TrackedBeats& tracked, const SpectralFlux& flux);

}  // namespace vistaloom
