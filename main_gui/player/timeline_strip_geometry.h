// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include <vistaloom/render_plan.h>

namespace vistaloom {

// Where the timeline strip draws a plan: seconds of the video to pixels
// across, from `first_second` at the left edge.
struct StripView {
    double pixels_per_second = 10;
    double first_second = 0;
    double x_of(double seconds) const { return (seconds - first_second) * pixels_per_second; }
    double seconds_at(double x) const { return first_second + x / pixels_per_second; }
};

struct StripSpan {
    double from = 0;  // pixels
    double to = 0;
};

// The plan's picture as the strip shows it: each slide's span from its join
// to the next (the last to the video's end), each transition's span, the
// beats and downbeats the timing followed (none unless on beats); with
// several songs each song's span and the crossfades between them.
struct StripGeometry {
    std::vector<StripSpan> slides;       // video order
    std::vector<StripSpan> transitions;  // in boundary order
    std::vector<double> beats;
    std::vector<double> downbeats;
    std::vector<StripSpan> songs;       // in the order they play
    std::vector<StripSpan> crossfades;  // one before each song after the first
};

StripGeometry strip_geometry(const RenderPlan& plan, const StripView& view);

// The video's length in seconds.
double plan_seconds(const RenderPlan& plan);

// The own seconds that put the join after slide `slide` where its right
// edge was dragged, at `seconds` of the video (on the nearest beat when the
// plan's joins follow beats), within 1–15 s. A transition's half before
// its picture's run counts as the picture before it.
double dragged_hold(const RenderPlan& plan, std::size_t slide, double seconds);

// The out point that puts the join after clip slide `slide` where its right
// edge was dragged, at `seconds` of the video: the clip's in point and its
// run from its start to there (the next run's start, as for a hold), at
// least one frame and at most MAX_CLIP_SECONDS.
double dragged_clip_out(const RenderPlan& plan, std::size_t slide, double seconds);

// The time of its own that clip slide `image` shows at frame `frame` of the
// video, while its picture is on screen: its first through the transition
// into it, then one frame of its run a frame; none for another frame or a
// slide that is no clip.
std::optional<double> clip_time_at(const RenderPlan& plan, std::size_t image, std::size_t frame);

// The strip's waveform: the loudest sample of each PEAK_SECONDS of the
// sound (interleaved 16-bit stereo at PLAYER_SAMPLE_RATE), from 0 to 1.
// Made once a song, off the interface thread.
inline constexpr double PEAK_SECONDS = 0.01;
std::vector<float> sound_peaks(std::span<const std::int16_t> sound);

}  // namespace vistaloom
