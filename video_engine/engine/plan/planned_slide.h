// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include <vistaloom/cards.h>
#include <vistaloom/modes.h>
#include <vistaloom/shooting_date.h>
#include <vistaloom/slide_text.h>
#include <vistaloom/slideshow.h>
#include "clip_slides.h"
#include "file_stamp.h"
#include "frame_stream.h"
#include "moving_slides.h"
#include "process_image.h"
#include "timeline.h"
#include "view_path.h"

namespace vistaloom {

// One slide as a plan made it, the one record of it in the plan: the slide
// as the list has it, what was read and made of its file, and its place on
// the timeline. A setting added to Slide arrives here with it; what the
// plan makes of the setting is one more member here, set where the slides
// are loaded (load_slides.cpp) or timed (plan_on_canvas.cpp), and read
// where the frames (plan_frames.cpp), the sound (plan_sound.cpp) and the
// description (plan_on_canvas.cpp) are made.
struct PlannedSlide {
    Slide slide;
    std::size_t list_row = 0;  // its index in Slideshow::slides
    // Its file as it was before it was read; none when it could not be
    // looked at.
    std::optional<FileStamp> stamp;
    // Its picture on the canvas (a clip's first), and where that stands.
    FittedImage fitted;
    // The day its photo was taken, read when the slideshow shows dates or
    // makes a subtitle of them.
    std::optional<ShootingDate> shot_on;
    SlideText text;
    PictureText text_image;  // the text drawn for the canvas; none without any
    std::optional<PlannedClip> clip;    // a clip: how it plays
    std::optional<PhotoMotion> motion;  // a moving photo: its video
    // A title or end card (card_slides.h): a slide of words over a copy of
    // the picture of the slide in `list_row`, none of whose own settings it
    // takes but its seconds.
    std::optional<CardKind> card;
    // Its place on the timeline: the zoom kind (none for a clip), the
    // frames of its run and, of a moving photo's, its video's first ones.
    ZoomType zoom = ZoomType::none;
    int run_frames = 0;
    int motion_frames = 0;
    // A photo moving along its view path (its `fitted` picture made by
    // fit_view): the path as its still's run makes it.
    std::optional<MadeViewPath> view;
};

// The slides a plan shows, in video order, the cover first, each with its
// row in the slideshow's list and nothing loaded yet: with moving photos
// on, a Live Photo's MOV listed beside its still is left out, the still's
// slide plays it.
std::vector<PlannedSlide> slides_to_plan(const Slideshow& show);

// The slide as the timeline places it. Its join is the timeline's own:
// planned_joins gives the ones the slides chose.
TimelineImage timeline_image(const PlannedSlide& slide);

// How each slide joins the one before it, as that one chose (its
// SlideTransition); the first's is the timeline's own.
std::vector<Join> planned_joins(const std::vector<PlannedSlide>& slides);

// The slide's view path over its picture, for frames of width × height;
// none for a slide without one.
std::optional<ShotView> shot_view(const PlannedSlide& slide, int width, int height);

// The slide's video as the frames play it: a clip's run, a moving photo's
// video before its still, or no path for a still; no picture or text.
ClipRun clip_run(const PlannedSlide& slide);

}  // namespace vistaloom
