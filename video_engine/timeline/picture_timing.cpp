// SPDX-License-Identifier: GPL-2.0-or-later
#include "picture_timing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "timeline.h"
#include "zoom.h"

namespace vistaloom {
namespace {

using Frames = std::int64_t;

Frames frame_of(double seconds, int fps) { return std::llround(seconds * fps); }

// The beats per hold: bars of 4 once the target spans two of them, bars of
// 2 once it spans two of those, else single beats. From the median spacing,
// so that one tempo change does not switch it for the whole video.
int beats_per_bar(const std::vector<Beat>& beats, double target) {
    std::vector<double> spacing;
    for (std::size_t k = 1; k < beats.size(); ++k) {
        spacing.push_back(beats[k].seconds - beats[k - 1].seconds);
    }
    if (spacing.empty()) return 1;
    const auto middle = spacing.begin() + static_cast<std::ptrdiff_t>(spacing.size() / 2);
    std::nth_element(spacing.begin(), middle, spacing.end());
    const double beats_in_target = target / *middle;
    if (beats_in_target >= 8) return 4;
    if (beats_in_target >= 4) return 2;
    return 1;
}

// Where the next join goes: the beat nearest `wanted` seconds among those
// whose frame lies within [earliest, latest]. Beats on onsets a whole number
// of bars after the previous join come first, then any beat on an onset,
// then any beat at all.
std::optional<std::size_t> next_join(const std::vector<Beat>& beats, int fps, Frames earliest,
                                     Frames latest, std::size_t previous, int bar,
                                     double wanted) {
    const auto allowed = [&](std::size_t k, int tier) {
        switch (tier) {
            case 0: return beats[k].on_onset && k >= previous && (k - previous) % static_cast<std::size_t>(bar) == 0;
            case 1: return beats[k].on_onset;
            default: return true;
        }
    };
    for (int tier = 0; tier < 3; ++tier) {
        std::optional<std::size_t> best;
        for (std::size_t k = 0; k < beats.size(); ++k) {
            const Frames frame = frame_of(beats[k].seconds, fps);
            if (frame < earliest || frame > latest || !allowed(k, tier)) continue;
            if (!best || std::abs(beats[k].seconds - wanted) < std::abs(beats[*best].seconds - wanted)) {
                best = k;
            }
        }
        if (best) return best;
    }
    return std::nullopt;
}

struct HoldBounds {
    Frames shortest;
    Frames longest;
};

HoldBounds hold_bounds(int fps) {
    return {frame_of(MIN_SECONDS_PER_IMAGE, fps), frame_of(MAX_SECONDS_PER_IMAGE, fps)};
}

// The joins (frame 0 for the first picture, then one per picture after it)
// and, last, the end of the video: each hold the number of beats closest
// to the target. Once the beats run out the holds are fixed.
std::vector<Frames> beat_joins(const std::vector<Beat>& beats, std::size_t pictures,
                               double target, int fps) {
    const HoldBounds hold = hold_bounds(fps);
    const int bar = beats_per_bar(beats, target);
    std::vector<Frames> joins{0};
    std::size_t previous = 0;
    double previous_seconds = 0;
    for (std::size_t i = 1; i <= pictures; ++i) {
        const Frames from = joins.back();
        const auto beat = next_join(beats, fps, from + hold.shortest, from + hold.longest,
                                    previous, bar, previous_seconds + target);
        if (!beat) {
            joins.push_back(from + run_frame_count(target, fps));
            previous_seconds = static_cast<double>(joins.back()) / fps;
            continue;
        }
        joins.push_back(frame_of(beats[*beat].seconds, fps));
        previous = *beat;
        previous_seconds = beats[*beat].seconds;
    }
    return joins;
}

// The same, but the joins spread evenly over the music and the video ending
// where it ends. Each join must leave every later picture a hold within the
// bounds; without such a beat there is no fit on beats.
std::optional<std::vector<Frames>> fitted_beat_joins(const std::vector<Beat>& beats,
                                                     std::size_t pictures, double music_seconds,
                                                     int fps) {
    const HoldBounds hold = hold_bounds(fps);
    const double target = music_seconds / static_cast<double>(pictures);
    const int bar = beats_per_bar(beats, target);
    const Frames end = frame_of(music_seconds, fps);
    std::vector<Frames> joins{0};
    std::size_t previous = 0;
    for (std::size_t i = 1; i < pictures; ++i) {
        const auto later = static_cast<Frames>(pictures - i);
        const Frames earliest = std::max(joins.back() + hold.shortest, end - later * hold.longest);
        const Frames latest = std::min(joins.back() + hold.longest, end - later * hold.shortest);
        const auto beat = next_join(beats, fps, earliest, latest, previous, bar,
                                    static_cast<double>(i) * target);
        if (!beat) return std::nullopt;
        joins.push_back(frame_of(beats[*beat].seconds, fps));
        previous = *beat;
    }
    joins.push_back(end);
    return joins;
}

// The runs that put the joins where they are: run i starts where picture i
// would start with a cut, half a transition after its join when it has one.
std::vector<int> runs_from_joins(const std::vector<Frames>& joins, int trans_frames_n,
                                 int transition_interval) {
    const std::size_t pictures = joins.size() - 1;
    std::vector<Frames> starts;
    for (std::size_t i = 0; i < pictures; ++i) {
        const bool transition = i >= 1 && use_transition(transition_interval, static_cast<int>(i));
        starts.push_back(joins[i] + (transition ? trans_frames_n / 2 : 0));
    }
    starts.push_back(joins.back());
    std::vector<int> runs;
    for (std::size_t i = 0; i < pictures; ++i) runs.push_back(static_cast<int>(starts[i + 1] - starts[i]));
    return runs;
}

// Runs adding up to the music's frames, as even as whole frames allow.
std::vector<int> spread_runs(std::size_t pictures, double music_seconds, int fps) {
    const Frames total = frame_of(music_seconds, fps);
    const auto n = static_cast<Frames>(pictures);
    std::vector<int> runs;
    for (Frames i = 0; i < n; ++i) runs.push_back(static_cast<int>((i + 1) * total / n - i * total / n));
    return runs;
}

}  // namespace

PictureTiming fixed_timing(std::size_t pictures, double seconds_per_image, int fps,
                           std::span<const std::optional<double>> own_seconds) {
    PictureTiming timing;
    timing.run_frames.assign(pictures, run_frame_count(seconds_per_image, fps));
    for (std::size_t i = 0; i < std::min(pictures, own_seconds.size()); ++i) {
        if (own_seconds[i]) timing.run_frames[i] = static_cast<int>(frame_of(*own_seconds[i], fps));
    }
    timing.seconds_per_image = seconds_per_image;
    return timing;
}

PictureTiming time_pictures(const TimingRequest& request) {
    const std::size_t n = request.pictures;
    double target = request.seconds_per_image;
    bool fit = request.fit_music && n > 0;
    std::vector<TimingNotice> notices;
    if (fit) {
        const double per_picture = request.music_seconds / static_cast<double>(n);
        if (request.music_longer || per_picture > MAX_SECONDS_PER_IMAGE) {
            target = MAX_SECONDS_PER_IMAGE;
            fit = false;
            notices.push_back(TimingNotice::music_too_long);
        } else if (per_picture < MIN_SECONDS_PER_IMAGE) {
            target = MIN_SECONDS_PER_IMAGE;
            fit = false;
            notices.push_back(TimingNotice::music_too_short);
        } else {
            target = per_picture;
        }
    }
    const bool on_beats = request.beat_sync && !request.beats.empty() && n > 0;
    if (request.beat_sync && !on_beats) notices.insert(notices.begin(), TimingNotice::no_pulse);

    PictureTiming timing;
    if (on_beats) {
        std::optional<std::vector<Frames>> joins;
        if (fit) joins = fitted_beat_joins(request.beats, n, request.music_seconds, request.fps);
        if (!joins) {
            joins = beat_joins(request.beats, n, target, request.fps);
            if (fit) {
                // Holds of whole beats within the bounds cannot add up to
                // the music: the pictures keep to the beats, and the video
                // misses the music's end by more than a beat.
                const double end = static_cast<double>(joins->back()) / request.fps;
                notices.push_back(end > request.music_seconds ? TimingNotice::music_too_short
                                                              : TimingNotice::music_too_long);
            }
        }
        timing = {runs_from_joins(*joins, request.trans_frames_n, request.transition_interval),
                  target, true, {}};
    } else if (fit) {
        timing = {spread_runs(n, request.music_seconds, request.fps), target, false, {}};
    } else {
        timing = fixed_timing(n, target, request.fps, request.own_seconds);
    }
    timing.notices = std::move(notices);
    return timing;
}

}  // namespace vistaloom
