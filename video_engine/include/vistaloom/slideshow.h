// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "canvas.h"
#include "cards.h"
#include "caption_style.h"
#include "destination.h"
#include "modes.h"
#include "view_path.h"

namespace vistaloom {

// A picture's hold, in seconds: the bounds of the setting and of a slide's own.
inline constexpr double MIN_SLIDE_SECONDS = 1.0;
inline constexpr double MAX_SLIDE_SECONDS = 15.0;
// The most slides a slideshow holds.
inline constexpr std::size_t MAX_SLIDES = 50;
// The longest caption, in characters.
inline constexpr std::size_t MAX_CAPTION_CHARACTERS = 200;
// A transition's length chosen by a slide, in seconds (whole frames).
inline constexpr double MIN_TRANSITION_SECONDS = 0.5;
inline constexpr double MAX_TRANSITION_SECONDS = 2.0;
inline constexpr double DEFAULT_TRANSITION_SECONDS = 1.0;

// The transition that leads out of a slide into the next. `automatic` is
// the slideshow's: at the joins its interval selects, of the kind its
// random order gives; `cut` joins by a straight cut and `chosen` by a
// transition of `kind`, whatever the interval. Either way the transition
// lasts `seconds`, half of it over each of the two slides.
struct SlideTransition {
    enum class Choice { automatic, cut, chosen };
    Choice choice = Choice::automatic;
    TransitionKind kind = TransitionKind::crossfade;  // when chosen
    double seconds = DEFAULT_TRANSITION_SECONDS;
    friend bool operator==(const SlideTransition&, const SlideTransition&) = default;
};

// One picture of the slideshow. A setting added here is kept by the story
// and project files as one more row of their slide fields
// (video_engine/project/slide_fields.h) and reaches the engine's plan
// with its PlannedSlide, which holds the whole Slide.
struct Slide {
    std::string path;
    // Its own hold (MIN_SLIDE_SECONDS to MAX_SLIDE_SECONDS, decimals allowed,
    // rounded to whole frames); without one the slideshow's seconds_per_slide.
    // A clip (is_clip_path) plays its own length, at most MAX_CLIP_SECONDS;
    // its seconds, when given, play only that much of it from its start
    // (from its in point, when trimmed).
    std::optional<double> seconds;
    // UTF-8; "\n" breaks a line. Empty: no caption.
    std::string caption;
    // A moving photo shown as its still even where the slideshow plays
    // moving photos (the window's choice per photo).
    bool keep_still = false;
    // The part of a clip, or of a moving photo's video, that the slide
    // plays: from `clip_in` to `clip_out`, in seconds of the clip's own time
    // (from its first shown frame, as its timestamps say), upright and at
    // its real speed. Without an in point it starts at its start; without
    // an out point it plays to its end (at most MAX_CLIP_SECONDS), or a
    // moving photo's up to the still's moment, after which the still
    // holds. Without either, it plays as it always has.
    std::optional<double> clip_in{};
    std::optional<double> clip_out{};
    // A clip's own sound, where the video has clips' sound; off, it is silent.
    bool clip_sound = true;
    bool trimmed() const { return clip_in || clip_out; }
    // Its zoom kind; none: drawn at random, as the slideshow's are.
    std::optional<ZoomType> zoom = std::nullopt;
    // Its motion over the photo by hand; it then shows that crop of the
    // photo whatever the resizing and framing, and its zoom kind does not
    // apply. A clip plays as it is, without either.
    std::optional<ViewPath> view = std::nullopt;
    // How it leads into the next slide.
    SlideTransition transition = {};
    // Its caption's own look and place, each over the slideshow's.
    CaptionStyleChoice caption_style = {};
    friend bool operator==(const Slide&, const Slide&) = default;
};

// Where in the song the music under the video begins ("音楽の開始位置:",
// --music-start). Fades, beat sync and fit to music work from there.
struct MusicStart {
    // "自動（サビ）": where the song's best part (its most repeated loud
    // section, a chorus) begins, leaving the video its music to the end.
    bool best_part = false;
    // Else this many seconds into the song; 0 is its first second
    // ("曲の最初から").
    double seconds = 0;
    friend bool operator==(const MusicStart&, const MusicStart&) = default;
};

// The most songs the music holds.
inline constexpr std::size_t MAX_SONGS = 20;
// How long each song is crossfaded into the next, in seconds.
inline constexpr double SONG_CROSSFADE_SECONDS = 2.0;

// The music under the video: its songs in the order they play, each the
// next crossfaded into it (SONG_CROSSFADE_SECONDS before the one before
// ends). No song, or nothing at any of their paths, means none.
struct MusicSettings {
    std::vector<std::string> songs;
    FadeMode fade = FadeMode::none;
    // Joins on the music's beats, each picture held the beats or bars
    // closest to its hold.
    bool beat_sync = false;
    // Holds chosen so that the video ends with the music.
    bool fit_music = false;
    // Clips keep their own sound under the music, which is lowered to 30 %
    // under it ("動画の音声を残す", --clip-sound). Without music a clip's sound
    // always plays.
    bool clip_sound = false;
    // Where the first song begins; every song after it plays from its start.
    MusicStart start = {};
    friend bool operator==(const MusicSettings&, const MusicSettings&) = default;
};

// The loudness the sound can be brought to, in LUFS: from quiet speech to
// the loudest masters.
inline constexpr double MIN_LOUDNESS_LUFS = -30;
inline constexpr double MAX_LOUDNESS_LUFS = -9;

// How loud the video's sound is made ("音量をそろえる", --loudness): its
// integrated loudness (ITU-R BS.1770) brought to a target by one gain, the
// true peaks kept under the destination's ceiling.
struct LoudnessSetting {
    enum class Choice {
        destination,  // the destination's target (destinations table); none for standard
        off,          // the sound as its files have it
        target,       // `target_lufs`
    };
    Choice choice = Choice::destination;
    double target_lufs = -14;
    friend bool operator==(const LoudnessSetting&, const LoudnessSetting&) = default;
};

// Everything a slideshow is made of, as the window and the command line
// describe it. A plain value: copy it, compare it, hand it to plan().
struct Slideshow {
    CanvasShape canvas = CanvasShape::tall_9_16;
    std::vector<Slide> slides;  // in list order
    std::size_t cover = 0;      // the slide (index into slides) that opens the video
    double seconds_per_slide = 3;
    // Every join (0), every 1st, 3rd or 5th, or never (NO_TRANSITIONS).
    int transition_interval = 0;
    ResizeMode resize = ResizeMode::fit;
    Framing framing = Framing::center;
    // With a seed the random choices (zoom kinds, transition order) repeat.
    std::optional<std::uint64_t> seed;
    MusicSettings music;
    // Each photo's shooting date (its EXIF DateTimeOriginal) at the top-left
    // of the free area; a photo without a readable date shows none.
    bool date_stamp = false;
    // Moving photos (vistaloom/moving_photo.h) play their video up to the
    // still's moment, then hold the still; a Live Photo's MOV listed beside
    // its still is no slide of its own. Off: every photo is a still.
    bool moving_photos = false;
    // Where the video is to be posted: how it is encoded, its picture's
    // bounds, its longest length ("書き出し先", --destination).
    Destination destination = Destination::standard;
    LoudnessSetting loudness = {};
    // How the captions look and where they stand, unless a slide chooses
    // its own.
    CaptionStyle caption_style;
    // The title card the video opens with and the card it ends with.
    Cards cards;
    friend bool operator==(const Slideshow&, const Slideshow&) = default;
};

// The loudness the video's sound is brought to, in LUFS, as `loudness`
// chooses it for the slideshow's destination; none: the sound is left as
// it is.
std::optional<double> loudness_target(const Slideshow& slideshow);

// The slides in the order the video shows them: the cover first, the others
// in their own order. A cover outside the list leaves the order as it is.
std::vector<Slide> slides_in_video_order(const Slideshow& slideshow);

}  // namespace vistaloom
