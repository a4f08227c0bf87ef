// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include <vistaloom/frame_rate.h>
#include "timeline.h"

namespace vistaloom {

// How long each picture stays, given as the runs of frames that
// TimelineBuilder::add_image_frames takes: today's fixed timing, or timing
// that follows the music.
//
// A join is where the next picture starts to show: the first frame of the
// transition into it, or the cut. A transition reaches half its length back
// into the run before it, so with transitions a join lies that much before
// the run's own start. A picture's hold is the time from its join to the
// next (or to the end of the video), never under 1 s or over 15 s.
//
// Each picture has a target: its own seconds when it has them, else the
// video's seconds per image. Its own seconds become whole frames by
// rounding, the video's by truncation as always.

inline constexpr double MIN_SECONDS_PER_IMAGE = 1.0;
inline constexpr double MAX_SECONDS_PER_IMAGE = 15.0;
inline constexpr double MAX_CLIP_RUN_SECONDS = 60.0;

// A beat of the music, in seconds of the video (the music starts with it).
struct Beat {
    double seconds = 0;
    bool on_onset = false;  // a cut falls well here: something starts in the sound
    bool downbeat = false;  // the first beat of a bar
};

struct TimingRequest {
    std::size_t pictures = 0;
    double seconds_per_image = 3;  // the setting; a target when following the music
    // One per picture in video order, or none: a picture's own hold in
    // seconds (1–15), kept in place of seconds_per_image. Empty: every
    // picture uses seconds_per_image.
    std::vector<std::optional<double>> own_seconds;
    // One per picture in video order, or none: a clip's length in seconds
    // (over 0, at most MAX_CLIP_SECONDS). A clip's run is its length to the
    // frame whatever the music; the pictures around it follow the beats or
    // share what is left of the music. Empty: no clips.
    std::vector<std::optional<double>> clip_seconds;
    int fps = VIDEO_FPS;
    int trans_frames_n = TRANSITION_FRAMES;
    int transition_interval = 0;
    // One per picture in video order, or none: how it joins the picture
    // before it. Empty: as the interval has it.
    std::vector<Join> joins;
    // Joins on beats: each hold is the whole number of beats closest to its
    // picture's target, in bars of 4 beats once the target spans two such
    // bars, of 2 once it spans two of those. A hold stays within one bar of
    // its target: where no beat lies that near (the music has ended, or its
    // pulse paused) the picture keeps its fixed hold.
    bool beat_sync = false;
    std::vector<Beat> beats;  // empty when the music has no usable pulse
    // The beats of the music's bar when its downbeats are known, else 0. A
    // hold of about a bar or more then starts on a downbeat where one lies
    // within reach.
    int bar_beats = 0;
    // Pictures with their own seconds keep them; the others share what is
    // left of the music's length, so that the video ends with the music: to
    // the frame, or on beats within one beat. When that share falls outside
    // 1–15 s a picture, the nearer bound holds instead, and so the music is
    // too short or too long; on beats it can also be too short or too long
    // for holds of whole beats to add up to it. When every picture has its
    // own seconds nothing is shared, and the music is too short or too long
    // unless it ends with the video to the frame.
    bool fit_music = false;
    double music_seconds = 0;
    bool music_longer = false;  // the music goes on past music_seconds
};

// Why the timing is not what was asked: no pulse to follow (the timing is
// fixed, or only fitted), or the video ends after or before the music.
enum class TimingNotice { no_pulse, music_too_short, music_too_long };

struct PictureTiming {
    std::vector<int> run_frames;  // one per picture
    double seconds_per_image = 0;  // the target of pictures without their own
    bool on_beats = false;         // whether the joins follow the beats
    std::vector<TimingNotice> notices;
};

// Every run trunc(seconds × fps) frames, as without music timing, or a
// picture's own seconds rounded to frames. `own_seconds` is as in
// TimingRequest.
//
// Both throw EngineError (internal) when `own_seconds` or `clip_seconds`
// holds neither no entry nor one per picture, or a value out of its bounds.
PictureTiming fixed_timing(std::size_t pictures, double seconds_per_image, int fps,
                           std::span<const std::optional<double>> own_seconds = {},
                           std::span<const std::optional<double>> clip_seconds = {});

PictureTiming time_pictures(const TimingRequest& request);

}  // namespace vistaloom
