// SPDX-License-Identifier: GPL-2.0-or-later
#include "picture_timing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include <vistaloom/engine_error.h>
#include "timeline.h"
#include "zoom.h"

namespace vistaloom {
namespace {

using Frames = std::int64_t;

Frames frame_of(double seconds, int fps) { return std::llround(seconds * fps); }

// What one picture asks for: its hold in seconds, and in frames where no
// beat moves it (its own seconds rounded, the video's truncated as ever).
struct Target {
    double seconds;
    Frames frames;
    bool own;
    bool clip = false;  // a run of exactly `frames`, never moved to a beat
};

Target shared_target(double seconds, int fps) { return {seconds, run_frame_count(seconds, fps), false}; }

void check_count(std::span<const std::optional<double>> given, std::size_t pictures, const char* what) {
    if (!given.empty() && given.size() != pictures) {
        throw EngineError(ErrorKind::internal, std::to_string(given.size()) + what +
                                                   std::to_string(pictures) + " pictures");
    }
}

std::vector<Target> targets_of(std::size_t pictures, double seconds_per_image, int fps,
                               std::span<const std::optional<double>> own_seconds,
                               std::span<const std::optional<double>> clip_seconds) {
    check_count(own_seconds, pictures, " holds of their own given for ");
    check_count(clip_seconds, pictures, " clip lengths given for ");
    std::vector<Target> targets;
    for (std::size_t i = 0; i < pictures; ++i) {
        if (const std::optional<double> clip = clip_seconds.empty() ? std::nullopt : clip_seconds[i]) {
            if (!(*clip > 0 && *clip <= MAX_CLIP_RUN_SECONDS)) {
                throw EngineError(ErrorKind::internal, "clip " + std::to_string(i + 1) + " is to run " +
                                                           std::to_string(*clip) + " s, outside 0-60 s");
            }
            targets.push_back({*clip, std::max<Frames>(1, frame_of(*clip, fps)), true, true});
            continue;
        }
        const std::optional<double> own = own_seconds.empty() ? std::nullopt : own_seconds[i];
        if (!own) {
            targets.push_back(shared_target(seconds_per_image, fps));
            continue;
        }
        if (!(*own >= MIN_SECONDS_PER_IMAGE && *own <= MAX_SECONDS_PER_IMAGE)) {
            throw EngineError(ErrorKind::internal, "picture " + std::to_string(i + 1) + " is to be held " +
                                                       std::to_string(*own) + " s, outside 1-15 s");
        }
        targets.push_back({*own, frame_of(*own, fps), true});
    }
    return targets;
}

// The median time between beats, so that one tempo change does not switch
// the bar for the whole video; 0 with fewer than two beats.
double median_spacing(const std::vector<Beat>& beats) {
    std::vector<double> spacing;
    for (std::size_t k = 1; k < beats.size(); ++k) {
        spacing.push_back(beats[k].seconds - beats[k - 1].seconds);
    }
    if (spacing.empty()) return 0;
    const auto middle = spacing.begin() + static_cast<std::ptrdiff_t>(spacing.size() / 2);
    std::nth_element(spacing.begin(), middle, spacing.end());
    return *middle;
}

// The beats per hold: bars of 4 once the target spans two of them, bars of
// 2 once it spans two of those, else single beats.
int beats_per_bar(double spacing, double target) {
    if (spacing <= 0) return 1;
    const double beats_in_target = target / spacing;
    if (beats_in_target >= 8) return 4;
    if (beats_in_target >= 4) return 2;
    return 1;
}

// Where the next join goes: the beat nearest `wanted` seconds among those
// whose frame lies within [earliest, latest]. With `on_bar`, downbeats on
// onsets come first. Then beats on onsets a whole number of bars after the
// previous join, then any beat on an onset, then any beat at all.
std::optional<std::size_t> next_join(const std::vector<Beat>& beats, int fps, Frames earliest,
                                     Frames latest, std::size_t previous, int bar,
                                     double wanted, bool on_bar = false) {
    const auto allowed = [&](std::size_t k, int tier) {
        switch (tier) {
            case -1: return beats[k].downbeat && beats[k].on_onset;
            case 0: return beats[k].on_onset && k >= previous && (k - previous) % static_cast<std::size_t>(bar) == 0;
            case 1: return beats[k].on_onset;
            default: return true;
        }
    };
    for (int tier = on_bar ? -1 : 0; tier < 3; ++tier) {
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

// A hold of at least this share of the music's bar counts as about a bar.
constexpr double ABOUT_A_BAR = 0.75;

// Whether the join that starts picture `next` goes on a downbeat: its hold
// spans about a bar or more of music whose bars are known.
bool starts_a_bar(const std::vector<Target>& targets, std::size_t next, int bar_beats, double spacing) {
    if (bar_beats <= 0 || next >= targets.size() || targets[next].clip) return false;
    return targets[next].seconds >= ABOUT_A_BAR * bar_beats * spacing;
}

struct HoldBounds {
    Frames shortest;
    Frames longest;
};

HoldBounds hold_bounds(int fps) {
    return {frame_of(MIN_SECONDS_PER_IMAGE, fps), frame_of(MAX_SECONDS_PER_IMAGE, fps)};
}

// The join after clip `i` that gives it a run of exactly its frames: its
// run starts `leads[i]` after its join and the next run `leads[i + 1]`
// after the next join.
Frames clip_end_join(Frames join, const Target& clip, const std::vector<Frames>& leads, std::size_t i) {
    return join + leads[i] + clip.frames - leads[i + 1];
}

// The joins (frame 0 for the first picture, then one per picture after it)
// and, last, the end of the video: each hold the number of beats closest
// to its target, and within one bar of it. Where no beat lies that near
// (the music has ended, or its pulse paused) the hold is the fixed one, so
// the video lasts about as long as without beats.
std::vector<Frames> beat_joins(const std::vector<Beat>& beats, const std::vector<Target>& targets,
                               const std::vector<Frames>& leads, int fps, int bar_beats) {
    const HoldBounds hold = hold_bounds(fps);
    const double spacing = median_spacing(beats);
    std::vector<Frames> joins{0};
    std::size_t previous = 0;
    double previous_seconds = 0;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const Target& target = targets[i];
        if (target.clip) {
            joins.push_back(clip_end_join(joins.back(), target, leads, i));
            previous_seconds = static_cast<double>(joins.back()) / fps;
            continue;
        }
        const int bar = beats_per_bar(spacing, target.seconds);
        const double bar_seconds = bar * spacing;
        const Frames from = joins.back();
        const Frames earliest = from + std::max(hold.shortest, frame_of(target.seconds - bar_seconds, fps));
        const Frames latest = from + std::min(hold.longest, frame_of(target.seconds + bar_seconds, fps));
        const auto beat = next_join(beats, fps, earliest, latest, previous, bar,
                                    previous_seconds + target.seconds,
                                    starts_a_bar(targets, i + 1, bar_beats, spacing));
        if (!beat) {
            joins.push_back(from + target.frames);
            previous_seconds = static_cast<double>(joins.back()) / fps;
            continue;
        }
        joins.push_back(frame_of(beats[*beat].seconds, fps));
        previous = *beat;
        previous_seconds = beats[*beat].seconds;
    }
    return joins;
}

// The same, but the joins spread over the music by the targets and the
// video ending where it ends. Each join must leave every later picture a
// hold within the bounds; without such a beat there is no fit on beats.
std::optional<std::vector<Frames>> fitted_beat_joins(const std::vector<Beat>& beats,
                                                     const std::vector<Target>& targets,
                                                     const std::vector<Frames>& leads,
                                                     double shared_seconds, double music_seconds,
                                                     int fps, int bar_beats) {
    const HoldBounds hold = hold_bounds(fps);
    const double spacing = median_spacing(beats);
    const std::size_t pictures = targets.size();
    const Frames end = frame_of(music_seconds, fps);
    std::vector<Frames> joins{0};
    std::size_t previous = 0;
    // Join i is wanted after the own seconds of the pictures before it and
    // the shared target of each of the others.
    double own_before = 0;
    std::size_t shared_before = 0;
    for (std::size_t i = 1; i < pictures; ++i) {
        const Target& before = targets[i - 1];
        if (before.own) {
            own_before += before.seconds;
        } else {
            ++shared_before;
        }
        if (before.clip) {
            joins.push_back(clip_end_join(joins.back(), before, leads, i - 1));
            continue;
        }
        // What the pictures from i on can hold at least and at most; a
        // clip exactly its own.
        Frames later_shortest = 0;
        Frames later_longest = 0;
        for (std::size_t k = i; k < pictures; ++k) {
            later_shortest += targets[k].clip ? targets[k].frames : hold.shortest;
            later_longest += targets[k].clip ? targets[k].frames : hold.longest;
        }
        const Frames earliest = std::max(joins.back() + hold.shortest, end - later_longest);
        const Frames latest = std::min(joins.back() + hold.longest, end - later_shortest);
        const auto beat = next_join(beats, fps, earliest, latest, previous,
                                    beats_per_bar(spacing, before.seconds),
                                    own_before + static_cast<double>(shared_before) * shared_seconds,
                                    starts_a_bar(targets, i, bar_beats, spacing));
        if (!beat) return std::nullopt;
        joins.push_back(frame_of(beats[*beat].seconds, fps));
        previous = *beat;
    }
    // A clip at the end keeps its length; the others around it made room.
    const Target& last = targets.back();
    joins.push_back(last.clip ? clip_end_join(joins.back(), last, leads, pictures - 1) : end);
    return joins;
}

// How far each run starts after its join: the part of the transition
// before the cut when one leads into it; and 0 for the end of the video,
// after the last.
std::vector<Frames> run_leads(const TimingRequest& request) {
    std::vector<Frames> leads;
    for (std::size_t i = 0; i < request.pictures; ++i) {
        const Join join = i < request.joins.size() ? request.joins[i] : Join{};
        const bool transition = join_has_transition(join, request.transition_interval, static_cast<int>(i));
        leads.push_back(transition ? frames_before_cut(join.frames.value_or(request.trans_frames_n)) : 0);
    }
    leads.push_back(0);
    return leads;
}

// The runs that put the joins where they are: run i starts where picture i
// would start with a cut, half a transition after its join when it has one.
std::vector<int> runs_from_joins(const std::vector<Frames>& joins, const std::vector<Frames>& leads) {
    const std::size_t pictures = joins.size() - 1;
    std::vector<Frames> starts;
    for (std::size_t i = 0; i < pictures; ++i) starts.push_back(joins[i] + leads[i]);
    starts.push_back(joins.back());
    std::vector<int> runs;
    for (std::size_t i = 0; i < pictures; ++i) runs.push_back(static_cast<int>(starts[i + 1] - starts[i]));
    return runs;
}

// Runs adding up to the music's frames: pictures with their own seconds
// keep theirs, the others share the rest as evenly as whole frames allow.
std::vector<int> spread_runs(const std::vector<Target>& targets, double music_seconds, int fps) {
    Frames total = frame_of(music_seconds, fps);
    Frames sharing = 0;
    for (const Target& target : targets) {
        if (target.own) {
            total -= target.frames;
        } else {
            ++sharing;
        }
    }
    std::vector<int> runs;
    Frames k = 0;
    for (const Target& target : targets) {
        if (target.own) {
            runs.push_back(static_cast<int>(target.frames));
            continue;
        }
        runs.push_back(static_cast<int>((k + 1) * total / sharing - k * total / sharing));
        ++k;
    }
    return runs;
}

std::vector<int> fixed_runs(const std::vector<Target>& targets) {
    std::vector<int> runs;
    for (const Target& target : targets) runs.push_back(static_cast<int>(target.frames));
    return runs;
}

}  // namespace

PictureTiming fixed_timing(std::size_t pictures, double seconds_per_image, int fps,
                           std::span<const std::optional<double>> own_seconds,
                           std::span<const std::optional<double>> clip_seconds) {
    PictureTiming timing;
    timing.run_frames =
        fixed_runs(targets_of(pictures, seconds_per_image, fps, own_seconds, clip_seconds));
    timing.seconds_per_image = seconds_per_image;
    return timing;
}

PictureTiming time_pictures(const TimingRequest& request) {
    const std::size_t n = request.pictures;
    std::vector<Target> targets =
        targets_of(n, request.seconds_per_image, request.fps, request.own_seconds, request.clip_seconds);
    const std::vector<Frames> leads = run_leads(request);
    double own_total = 0;
    std::size_t sharing = 0;
    for (const Target& target : targets) {
        if (target.own) {
            own_total += target.seconds;
        } else {
            ++sharing;
        }
    }
    double target = request.seconds_per_image;
    bool fit = request.fit_music && n > 0;
    // Every picture keeps its own seconds: nothing is left to fit.
    const bool nothing_to_share = fit && sharing == 0;
    if (nothing_to_share) fit = false;
    std::vector<TimingNotice> notices;
    if (fit) {
        const double per_picture = (request.music_seconds - own_total) / static_cast<double>(sharing);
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
    for (Target& picture : targets) {
        if (!picture.own) picture = shared_target(target, request.fps);
    }
    const bool on_beats = request.beat_sync && !request.beats.empty() && n > 0;
    if (request.beat_sync && !on_beats) notices.insert(notices.begin(), TimingNotice::no_pulse);

    PictureTiming timing;
    if (on_beats) {
        std::optional<std::vector<Frames>> joins;
        if (fit) {
            joins = fitted_beat_joins(request.beats, targets, leads, target, request.music_seconds,
                                      request.fps, request.bar_beats);
        }
        if (!joins) {
            joins = beat_joins(request.beats, targets, leads, request.fps, request.bar_beats);
            if (fit) {
                // Holds of whole beats within the bounds cannot add up to
                // the music: the pictures keep to the beats, and the video
                // misses the music's end by more than a beat.
                const double end = static_cast<double>(joins->back()) / request.fps;
                notices.push_back(end > request.music_seconds ? TimingNotice::music_too_short
                                                              : TimingNotice::music_too_long);
            }
        }
        timing = {runs_from_joins(*joins, leads), target, true, {}};
    } else if (fit) {
        timing = {spread_runs(targets, request.music_seconds, request.fps), target, false, {}};
    } else {
        timing = {fixed_runs(targets), target, false, {}};
    }
    if (nothing_to_share) {
        Frames video = 0;
        for (const int run : timing.run_frames) video += run;
        const Frames music = frame_of(request.music_seconds, request.fps);
        if (request.music_longer || video < music) {
            notices.push_back(TimingNotice::music_too_long);
        } else if (video > music) {
            notices.push_back(TimingNotice::music_too_short);
        }
    }
    timing.notices = std::move(notices);
    return timing;
}

}  // namespace vistaloom
