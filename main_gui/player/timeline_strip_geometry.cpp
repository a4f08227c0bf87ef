// SPDX-License-Identifier: GPL-2.0-or-later
#include "player/timeline_strip_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <vistaloom/frame_rate.h>
#include <vistaloom/player_plan.h>
#include <vistaloom/clip_types.h>
#include <vistaloom/slideshow.h>

namespace vistaloom {

// Works out the strip's numbers from a plan, apart from the widget. strip_geometry() takes the
// plan's seconds to pixels; the drag functions take the second an edge was dropped at back to a
// slide's length or a clip's out point. Those and clip_time_at() measure from a picture's own run,
// which starts later than its join when a transition leads in. sound_peaks() prepares the
// waveform. A plan without a positive frame rate counts as 0 seconds long.
double plan_seconds(const RenderPlan& plan) {
    return plan.fps > 0 ? static_cast<double>(plan.total_frames) / plan.fps : 0;
}

StripGeometry strip_geometry(const RenderPlan& plan, const StripView& view) {
    StripGeometry geometry;
    const double end = plan_seconds(plan);
    for (std::size_t i = 0; i < plan.images.size(); ++i) {
        // A slide's span lasts until the next one starts, and the last until the video's end, so
        // there are no gaps. Every image gets one, which lets callers use the same index for both.
        const double next = i + 1 < plan.images.size() ? plan.images[i + 1].start : end;
        geometry.slides.push_back({view.x_of(plan.images[i].start), view.x_of(next)});
    }
    for (const RenderPlan::Transition& transition : plan.transitions) {
        const auto boundary = static_cast<std::size_t>(transition.boundary);
        if (boundary >= plan.images.size()) continue;
        // `boundary` is the image led into, so the span begins at that image's start: 12 frames at
        // 24 per second cover the half second after the join.
        const double from = plan.images[boundary].start;
        const double seconds = plan.fps > 0 ? static_cast<double>(transition.frames) / plan.fps : 0;
        geometry.transitions.push_back({view.x_of(from), view.x_of(from + seconds)});
    }
    // Left empty when the pictures do not follow the beats, and then the strip marks none.
    if (plan.music_timing && plan.music_timing->on_beats) {
        for (const double beat : plan.music_timing->beats) geometry.beats.push_back(view.x_of(beat));
        for (const double beat : plan.music_timing->downbeats) geometry.downbeats.push_back(view.x_of(beat));
    }
    for (const RenderPlan::Song& song : plan.songs) {
        geometry.songs.push_back({view.x_of(song.start), view.x_of(song.start + song.seconds)});
        if (song.crossfade_in > 0)
            geometry.crossfades.push_back({view.x_of(song.start), view.x_of(song.start + song.crossfade_in)});
    }
    return geometry;
}

namespace {

// How far after its join a picture's own run starts: the part of the
// transition before its cut when one leads into it.
double lead_of(const RenderPlan& plan, std::size_t image) {
    // Gives 0 where no transition leads in. No image is read, so the drag functions may ask for
    // the index after the last slide.
    for (const RenderPlan::Transition& transition : plan.transitions) {
        if (static_cast<std::size_t>(transition.boundary) == image && plan.fps > 0)
            return static_cast<double>(frames_before_cut(transition.frames)) / plan.fps;
    }
    return 0;
}

// Where its own run starts: where it starts to show, and its lead.
double run_start(const RenderPlan& plan, std::size_t image) {
    return plan.images[image].start + lead_of(plan, image);
}

}  // namespace

double dragged_hold(const RenderPlan& plan, std::size_t slide, double seconds) {
    if (slide >= plan.images.size()) return MIN_SLIDE_SECONDS;
    double end = seconds;
    if (plan.music_timing && plan.music_timing->on_beats && !plan.music_timing->beats.empty()) {
        const std::vector<double>& beats = plan.music_timing->beats;
        // The join itself is snapped, before any lead is added: with beats at 4.0 and 4.5, a drop
        // at 4.3 becomes 4.5.
        end = *std::min_element(beats.begin(), beats.end(), [&](double a, double b) {
            return std::abs(a - seconds) < std::abs(b - seconds);
        });
    }
    // A slide's own seconds are its run's: from its run's start to the next
    // run's, which starts that next join's lead after it.
    const double next_run_start = end + lead_of(plan, slide + 1);
    // With a start of 2.0, a lead of 0.25, and a drop at 6.0 before a lead of 0.5, the hold is 6.5
    // - 2.25 = 4.25. An edge dropped left of the slide's start ends at the minimum.
    return std::clamp(next_run_start - run_start(plan, slide), MIN_SLIDE_SECONDS, MAX_SLIDE_SECONDS);
}

double dragged_clip_out(const RenderPlan& plan, std::size_t slide, double seconds) {
    if (slide >= plan.images.size() || plan.fps <= 0) return 0;
    // Measured as in dragged_hold(), but not snapped to beats. A length of 4.25 with an in point
    // of 3 puts the out point at 7.25; the length is at least one frame.
    const double length = seconds + lead_of(plan, slide + 1) - run_start(plan, slide);
    return plan.images[slide].clip_in.value_or(0) + std::clamp(length, 1.0 / plan.fps, MAX_CLIP_SECONDS);
}

std::optional<double> clip_time_at(const RenderPlan& plan, std::size_t image, std::size_t frame) {
    if (image >= plan.images.size() || plan.fps <= 0 || !plan.images[image].clip_seconds) return std::nullopt;
    const RenderPlan::Image& clip = plan.images[image];
    const auto shown_from = std::lround(clip.start * plan.fps);
    const auto run_from = std::lround(run_start(plan, image) * plan.fps);
    const auto run = std::max(1L, std::lround(*clip.clip_seconds * plan.fps));
    const auto at = static_cast<long>(frame);
    // The clip counts as shown from its join, before its run begins, and until its run ends.
    if (at < shown_from || at >= run_from + run) return std::nullopt;
    // Frames before the run give the in point. At 24 frames per second, with a join at 2 s, a lead
    // of 0.25 s and an in point of 3 s, the run starts at frame 54: frame 50 gives 3 s and frame
    // 60 gives 3.25 s.
    const long moment = std::clamp(at - run_from, 0L, run - 1);
    return clip.clip_in.value_or(0) + static_cast<double>(moment) / plan.fps;
}

std::vector<float> sound_peaks(std::span<const std::int16_t> sound) {
    std::vector<float> peaks;
    // Counts the interleaved samples of all channels, so a peak is the loudest of any channel.
    // paintEvent() finds peaks by the same PEAK_SECONDS.
    const auto per_peak = static_cast<std::size_t>(PEAK_SECONDS * PLAYER_SAMPLE_RATE) * PLAYER_CHANNELS;
    peaks.reserve(sound.size() / per_peak + 1);
    for (std::size_t from = 0; from < sound.size(); from += per_peak) {
        int loudest = 0;
        // The last stretch may be shorter than the others.
        for (std::size_t i = from; i < std::min(sound.size(), from + per_peak); ++i)
            loudest = std::max(loudest, std::abs(static_cast<int>(sound[i])));
        // The lowest sample, -32768, gives exactly 1, so peaks stay within 0 to 1.
        peaks.push_back(static_cast<float>(loudest) / 32768.0f);
    }
    return peaks;
}

}  // namespace vistaloom
