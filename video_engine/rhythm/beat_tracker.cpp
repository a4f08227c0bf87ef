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

bool onset_at(std::span<const double> curve, std::ptrdiff_t index) {
    const std::vector<double> near = around(curve, index, ONSET_REACH);
    if (near.empty()) return false;
    const double peak = *std::max_element(near.begin(), near.end());
    return peak > 0 && peak > ONSET_OVER_MEDIAN * median(around(curve, index, MEDIAN_REACH));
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

bool follows_a_pulse(const std::vector<TrackedBeat>& beats) {
    if (beats.size() < MIN_PULSE_BEATS) return false;
    const auto on_onsets = std::count_if(beats.begin(), beats.end(),
                                         [](const TrackedBeat& beat) { return beat.on_onset; });
    return static_cast<double>(on_onsets) >= MIN_ON_ONSET_SHARE * static_cast<double>(beats.size()) &&
           uneven_share(beats) <= MAX_UNEVEN_SHARE;
}

}  // namespace

TrackedBeats track_beats(std::span<const double> onset_curve) {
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
    tracker.calculateBeats(curve, periods, positions, 0.9, 4.0);

    TrackedBeats result;
    for (const double position : positions) {
        result.beats.push_back(
            {seconds_of(position), onset_at(curve, std::lround(position))});
    }
    result.pulse = follows_a_pulse(result.beats);
    return result;
}

}  // namespace vistaloom
