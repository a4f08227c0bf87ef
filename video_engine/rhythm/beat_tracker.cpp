// SPDX-License-Identifier: GPL-2.0-or-later
#include "beat_tracker.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "onset_curve.h"
// qm-dsp's header opens namespace std for whoever includes it: only here.
#include <dsp/tempotracking/TempoTrackV2.h>

namespace vistaloom {
namespace {

// As in qm-dsp's own beat tracker: the first two values come while the
// detection function still fills its history.
constexpr std::size_t SETTLING_VALUES = 2;
// The tempo tracker needs two of its 6-second windows, 1.5 seconds apart.
constexpr double MIN_SECONDS = 8.0;
// An onset "at" a beat: within two steps (23 ms) on either side, and twice
// the curve's median over the four seconds around it.
constexpr std::ptrdiff_t ONSET_REACH = 2;
constexpr double ONSET_OVER_MEDIAN = 2.0;
constexpr std::ptrdiff_t MEDIAN_REACH = 2 * ONSET_RATE / ONSET_STEP;
// A pulse: at least this many beats, three in four on onsets, and at most
// one interval in ten more than 6 % off the median of its neighbours.
// Measured on made-up sounds, drums and soft chords stay far inside (at
// least 88 % on onsets, at most 1 % of the intervals uneven); noise and
// ambient chords put almost no beat on an onset, and the tracker chases
// speech syllables with a quarter of the intervals uneven.
constexpr std::size_t MIN_PULSE_BEATS = 8;
constexpr double MIN_ON_ONSET_SHARE = 0.75;
constexpr double UNEVEN_INTERVAL = 0.06;
constexpr double MAX_UNEVEN_SHARE = 0.1;
constexpr std::ptrdiff_t NEIGHBOUR_REACH = 4;

// How the beats are followed on each onset curve. On the spectral flux of
// played music (see track_beats) an onset stands out more sharply, and a
// looser hold on the beat period follows tempo that breathes: measured on
// plucked guitars made in the tests, the tracker keeps to the eighths of a
// guitar whose tempo swings by 9 % at the usual tightness of 4 (F 0.86) and
// to its beats at 2 (F 0.98). Flux stays near zero over a steady tone,
// hence the floor.
struct Tracking {
    double tightness;
    double onset_over_median;
    double onset_floor;
};
constexpr Tracking SPECTRAL_DIFFERENCE{4.0, ONSET_OVER_MEDIAN, 0.0};
constexpr Tracking FLUX{2.0, 4.0, 5.0};
// A played pulse may have uneven stretches (a held note, a rubato phrase)
// over up to a fifth of its intervals. Measured there: guitars with drifting
// and pausing tempo at most 2 % uneven and 97 % on onsets; speech-like
// syllables 29 % uneven and 68 % on onsets; slow pad chords 22 % on onsets.
constexpr double MAX_PLAYED_UNEVEN_SHARE = 0.2;

double seconds_of(double position) {
    return (position + SETTLING_VALUES) * ONSET_STEP / ONSET_RATE;
}

double median(std::vector<double> values) {
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// The values of `curve` from index - reach to index + reach, clipped.
std::vector<double> around(std::span<const double> curve, std::ptrdiff_t index,
                           std::ptrdiff_t reach) {
    const auto size = static_cast<std::ptrdiff_t>(curve.size());
    const std::ptrdiff_t from = std::clamp<std::ptrdiff_t>(index - reach, 0, size);
    const std::ptrdiff_t to = std::clamp<std::ptrdiff_t>(index + reach + 1, from, size);
    return {curve.begin() + from, curve.begin() + to};
}

bool onset_at(std::span<const double> curve, std::ptrdiff_t index, const Tracking& tracking) {
    const std::vector<double> near = around(curve, index, ONSET_REACH);
    if (near.empty()) return false;
    const double peak = *std::max_element(near.begin(), near.end());
    return peak > tracking.onset_floor &&
           peak > tracking.onset_over_median * median(around(curve, index, MEDIAN_REACH));
}

// The share of intervals between beats that differ from the median of
// their neighbours' by more than UNEVEN_INTERVAL of it.
double uneven_share(const std::vector<TrackedBeat>& beats) {
    std::vector<double> intervals;
    for (std::size_t i = 1; i < beats.size(); ++i) {
        intervals.push_back(beats[i].seconds - beats[i - 1].seconds);
    }
    if (intervals.empty()) return 0;
    std::size_t uneven = 0;
    for (std::size_t i = 0; i < intervals.size(); ++i) {
        const double local = median(around(intervals, static_cast<std::ptrdiff_t>(i), NEIGHBOUR_REACH));
        if (std::abs(intervals[i] - local) > UNEVEN_INTERVAL * local) ++uneven;
    }
    return static_cast<double>(uneven) / static_cast<double>(intervals.size());
}

bool follows_a_pulse(const std::vector<TrackedBeat>& beats, double max_uneven_share = MAX_UNEVEN_SHARE) {
    if (beats.size() < MIN_PULSE_BEATS) return false;
    const auto on_onsets = std::count_if(beats.begin(), beats.end(),
                                         [](const TrackedBeat& beat) { return beat.on_onset; });
    return static_cast<double>(on_onsets) >= MIN_ON_ONSET_SHARE * static_cast<double>(beats.size()) &&
           uneven_share(beats) <= max_uneven_share;
}

// The beats that qm-dsp's tempo tracker finds in one onset curve, each
// marked on an onset or not; no beats for fewer than MIN_SECONDS of sound.
std::vector<TrackedBeat> tempo_tracked(std::span<const double> onset_curve, const Tracking& tracking) {
    // Silence at the end says nothing about the tempo.
    std::size_t end = onset_curve.size();
    while (end > SETTLING_VALUES && !(onset_curve[end - 1] > 0)) --end;
    if (end < SETTLING_VALUES ||
        static_cast<double>(end - SETTLING_VALUES) * ONSET_STEP < MIN_SECONDS * ONSET_RATE) {
        return {};
    }
    const std::vector<double> curve(onset_curve.begin() + SETTLING_VALUES,
                                    onset_curve.begin() + static_cast<std::ptrdiff_t>(end));

    TempoTrackV2 tracker(ONSET_RATE, ONSET_STEP);
    std::vector<double> periods(curve.size(), 0.0);
    std::vector<double> tempi;
    tracker.calculateBeatPeriod(curve, periods, tempi, 120.0, false);
    // A curve without any periodicity (all equal) gives no period at all.
    if (*std::min_element(periods.begin(), periods.end()) < 1) return {};
    std::vector<double> positions;
    tracker.calculateBeats(curve, periods, positions, 0.9, tracking.tightness);

    std::vector<TrackedBeat> beats;
    for (const double position : positions) {
        beats.push_back({seconds_of(position), onset_at(curve, std::lround(position), tracking)});
    }
    return beats;
}

}  // namespace

bool played_onset_at(std::span<const double> flux, double seconds) {
    return onset_at(flux, onset_step_of(seconds), FLUX);
}

bool follows_played_pulse(const std::vector<TrackedBeat>& beats) {
    return follows_a_pulse(beats, MAX_PLAYED_UNEVEN_SHARE);
}

TrackedBeats track_beats(std::span<const double> onset_curve, std::span<const double> flux) {
    // Where the complex spectral difference shows a pulse (drums, clicks,
    // plain strums) its beats stand as they always have; played music that
    // it misses is followed on the flux.
    TrackedBeats result;
    result.beats = tempo_tracked(onset_curve, SPECTRAL_DIFFERENCE);
    result.pulse = follows_a_pulse(result.beats);
    if (result.pulse || flux.empty()) return result;
    TrackedBeats played;
    played.beats = tempo_tracked(flux, FLUX);
    played.pulse = follows_a_pulse(played.beats, MAX_PLAYED_UNEVEN_SHARE);
    return played.pulse ? played : result;
}

}  // namespace vistaloom
