// SPDX-License-Identifier: GPL-2.0-or-later
#include "triple_meter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "onset_curve.h"

namespace vistaloom {
namespace {

// Half bars to go on: some sixteen bars.
constexpr std::size_t MIN_BEATS = 32;
// The bass on the bar's beats, at least this many times its start on the
// others (a kick on one and three of a 4/4 is as plain, which is why the
// thirds must be onsets too).
constexpr double BASS_LEAD = 3.0;
// The thirds' share on onsets, as the tracker asks of a pulse's beats.
constexpr double MIN_THIRDS_ON_ONSETS = 0.75;
// Faster than this a beat is a subdivision, not a beat.
constexpr double FASTEST_BEAT_SECONDS = 60.0 / 200;
// An onset of the bass within two steps (23 ms) of the beat, as the tracker reaches.
constexpr std::ptrdiff_t BASS_REACH = 2;

double bass_at(const std::vector<double>& bass, double seconds) {
    const std::ptrdiff_t at = onset_step_of(seconds);
    double peak = 0;
    for (std::ptrdiff_t k = at - BASS_REACH; k <= at + BASS_REACH; ++k)
        if (k >= 0 && k < static_cast<std::ptrdiff_t>(bass.size())) peak = std::max(peak, bass[static_cast<std::size_t>(k)]);
    return peak;
}

}  // namespace

bool mend_half_bar_beats(TrackedBeats& tracked, const SpectralFlux& flux) {
    const std::vector<TrackedBeat>& beats = tracked.beats;
    if (!tracked.pulse || beats.size() < MIN_BEATS) return false;
    // Which beats the bass starts on: the even ones or the odd ones.
    double sums[2] = {0, 0};
    for (std::size_t k = 0; k < beats.size(); ++k) sums[k % 2] += bass_at(flux.bass_values(), beats[k].seconds);
    const std::size_t phase = sums[1] > sums[0] ? 1 : 0;
    if (!(sums[phase] >= BASS_LEAD * sums[1 - phase]) || sums[phase] <= 0) return false;

    // The thirds of each bar from one bass to the next.
    std::vector<TrackedBeat> mended;
    std::size_t thirds = 0, thirds_on_onsets = 0;
    for (std::size_t k = phase; k + 2 < beats.size(); k += 2) {
        const double from = beats[k].seconds;
        const double bar = beats[k + 2].seconds - from;
        if (bar / 3 < FASTEST_BEAT_SECONDS) return false;
        mended.push_back({from, played_onset_at(flux.values(), from), true});
        for (int third = 1; third < 3; ++third) {
            const double at = from + third * bar / 3;
            const bool on_onset = played_onset_at(flux.values(), at);
            mended.push_back({at, on_onset, false});
            ++thirds;
            if (on_onset) ++thirds_on_onsets;
        }
    }
    const TrackedBeat& last = beats[beats.size() - 1 - (beats.size() - 1 - phase) % 2];
    mended.push_back({last.seconds, played_onset_at(flux.values(), last.seconds), true});
    if (static_cast<double>(thirds_on_onsets) < MIN_THIRDS_ON_ONSETS * static_cast<double>(thirds)) return false;
    if (!follows_played_pulse(mended)) return false;
    tracked.beats = std::move(mended);
    tracked.beats_per_bar = 3;
    return true;
}

}  // namespace vistaloom
