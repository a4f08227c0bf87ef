// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "beat_tracker.h"
#include "spectral_flux.h"

namespace vistaloom {

// A waltz whose beats were found one and a half beats apart, mended. In a
// fingerpicked or strummed 3/4 whose bass marks the one and whose eighths
// run evenly through the bar, the tempo tracker can lock on half bars (its
// comb finds the bar's bass in every other one); the half bar's middle
// beat then falls on the "and" between the true second and third. Such
// beats are told by the bass: it starts on every other beat and hardly on
// the others. When the thirds of those bass-to-bass spans are onsets too,
// the beats become the thirds, bars of three, each bar's first beat on its
// bass; otherwise (and for any music the tracker followed on its beat, or
// found no pulse in) nothing changes. Returns whether it mended.
bool mend_half_bar_beats(TrackedBeats& tracked, const SpectralFlux& flux);

}  // namespace vistaloom
