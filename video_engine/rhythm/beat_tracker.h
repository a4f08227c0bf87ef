// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <span>
#include <vector>

namespace vistaloom {

// One beat found in the music.
struct TrackedBeat {
    double seconds = 0;
    // Whether something clearly starts in the sound at the beat. The tracker
    // also places beats where the music only implies them (a rest, a tempo
    // change it smooths over); those are poor places for a cut.
    bool on_onset = false;
    // The first beat of a bar (find_bars).
    bool downbeat = false;
};

struct TrackedBeats {
    std::vector<TrackedBeat> beats;  // in time order
    // Whether the beats follow a pulse that the music really has. The
    // tracker finds beats in anything, noise and speech included; these are
    // told apart by how few of the beats fall on onsets and how many are
    // unevenly spaced.
    bool pulse = false;
    // The beats of a bar when find_bars told them; 0 when it could not.
    int beats_per_bar = 0;
};

// The beats of a whole onset curve (OnsetCurve::values()) at once: qm-dsp's
// TempoTrackV2 follows the beat period through the whole curve, then places
// the beats. When they follow no pulse and the spectral flux of the same
// sound (SpectralFlux::values()) is given, the beats followed on it instead
// if they do. Fewer than 8 seconds of sound give no beats.
TrackedBeats track_beats(std::span<const double> onset_curve, std::span<const double> flux = {});

// Whether something clearly starts at `seconds` in played music, by its
// spectral flux (SpectralFlux::values()), as the tracker marks its beats
// followed on the flux.
bool played_onset_at(std::span<const double> flux, double seconds);
// Whether beats in played music follow a pulse, as the tracker judges its own.
bool follows_played_pulse(const std::vector<TrackedBeat>& beats);

}  // namespace vistaloom
