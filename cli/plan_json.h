// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>

#include <vistaloom/render_plan.h>

namespace vistaloom::cli {

// The plan as one line of JSON, keys in a fixed order:
// {"fps":24,"width":1080,"height":1920,"seconds_per_image":3,
//  "transition_interval":0,"resize":"fit","total_frames":216,
//  "images":[{"path":"a.jpg","zoom":"in"},...],
//  "transition_pool":[12 names],"transitions":[{"boundary":1,"kind":"zoom_cross"},...]}
// Another canvas than 9:16 adds "canvas":"4:5" (or "1:1", "16:9") after
// "fps"; an image with its own hold adds "seconds", and one with a caption
// "caption" (UTF-8, "\n" for a line break), after "zoom" (and "start").
// When the timing followed the music, each image also has its "start" in
// seconds, and "on_beats" (whether the joins lie on beats) and "beats" (the
// beats found, in seconds) close the object.
// With faces framing, "framing":"faces" follows "resize", and each image
// adds "faces":[{"x":..,"y":..,"width":..,"height":..},...], "window":{...}
// (both in pixels of the upright image) and "zoom_centre":[x,y] (in pixels
// of the frame).
// A slide moving along its view path adds "view":{"from":[X,Y,S],"to":[X,Y,S]}
// (its views as made, within the photo) after "motion_seconds", and
// "view_capped":true when its pan was slowed; when a slide chose its
// transition, each transition adds "frames", its length.
std::string plan_json(const RenderPlan& plan);

}  // namespace vistaloom::cli
