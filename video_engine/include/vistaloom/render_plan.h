// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "box.h"
#include "canvas.h"
#include "caption_style.h"
#include "cards.h"
#include "frame_rate.h"
#include "modes.h"
#include "view_path.h"

namespace vistaloom {

// The choices of one generation, made before any frame: what the video will
// show, in order, as a plan writes them out.
struct RenderPlan {
    struct Image {
        std::string path;  // as given, in video order
        // The slide it shows: its index in Slideshow::slides (list order).
        std::size_t slide = 0;
        ZoomType zoom = ZoomType::none;
        double start = 0;  // seconds: where it starts to show (its transition's first frame)
        std::optional<double> seconds{};  // its own hold, when the slide has one
        std::string caption{};
        CaptionStyle caption_style{};  // how the caption looks, the slide's own choices over the video's
        std::string date_stamp{};  // as drawn, when the slideshow shows dates
        std::optional<double> clip_seconds{};  // a clip: how long it plays
        bool clip_cut = false;                 // a clip over 60 s, cut there
        std::optional<double> motion_seconds{};  // a moving photo: how long its video plays
        // A trimmed clip (or moving photo's video): where in its own time
        // the part that plays starts and ends.
        std::optional<double> clip_in{};
        std::optional<double> clip_out{};
        // A slide moving along its view path: the path as its run makes it
        // (both views within the photo), and whether its pan was slowed to
        // the fastest the eye follows (the end view brought nearer).
        std::optional<ViewPath> view{};
        bool view_capped = false;
        // A title or end card over a copy of the picture at `path` (the
        // slide `slide`), and its words as drawn.
        std::optional<CardKind> card{};
        std::string card_title{};
        std::string card_subtitle{};
    };
    // Where one image's frame stands: the faces found and the part of the
    // image the frame shows, both in pixels of the upright image, and the
    // point the zoom grows around, in pixels of the frame.
    struct ImageFraming {
        std::vector<Box> faces;
        Box window;
        double zoom_centre_x = 0;
        double zoom_centre_y = 0;
    };
    struct Transition {
        int boundary = 0;  // the index of the image it leads into
        TransitionKind kind = TransitionKind::crossfade;
        int frames = TRANSITION_FRAMES;  // how long it lasts
    };

    int fps = VIDEO_FPS;
    CanvasShape canvas = CanvasShape::tall_9_16;
    int width = 1080;
    int height = 1920;
    double seconds_per_image = 3;
    int transition_interval = 1;
    ResizeMode resize = ResizeMode::fit;
    Framing framing = Framing::center;
    std::size_t total_frames = 0;
    int transition_frames = TRANSITION_FRAMES;  // how long a transition lasts unless its slide chose
    // Some slide chose how it leads into the next (SlideTransition).
    bool chosen_transitions = false;
    std::vector<Image> images;
    std::vector<TransitionKind> transition_pool;  // all twelve kinds, in pool order
    std::vector<Transition> transitions;          // only the boundaries that got one
    std::vector<ImageFraming> framings;           // Framing::faces only: one per image, in order
    // Present when the timing was to follow the music (RenderOptions::beat_sync
    // or fit_music); seconds_per_image is then the target the holds came from.
    struct MusicTiming {
        bool on_beats = false;      // the joins lie on beats
        std::vector<double> beats;  // the beats found, in seconds, up to the video's end
        std::vector<double> downbeats = {};  // those that start a bar, when the bars were told
    };
    std::optional<MusicTiming> music_timing;
    // Where in the song the music under the video begins (MusicSettings::
    // start, its best part found), in seconds; 0 without music.
    double music_start = 0;
    // With several songs, those that play, in order: each from `from`
    // seconds into its file (the first from music_start, the others from
    // their start), beginning `start` seconds into the video and playing
    // `seconds`, the crossfades into and out of it included. Empty for one
    // song, which plays from music_start to its end or the video's.
    struct Song {
        std::string path;
        double from = 0;
        double start = 0;
        double seconds = 0;
        double crossfade_in = 0;  // 0 for the first
    };
    std::vector<Song> songs;
};

}  // namespace vistaloom
