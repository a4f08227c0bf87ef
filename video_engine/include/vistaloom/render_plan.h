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
    int transition_frames = TRANSITION_FRAMES;  // how long each transition lasts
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
};

}  // namespace vistaloom
