// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <vistaloom/box.h>
#include <vistaloom/rgb_image.h>
#include <vistaloom/view_path.h>
#include "crop_rect.h"

namespace vistaloom {

// A slide's motion along a view path (vistaloom/view_path.h), as its run
// of frames shows it.
//
// The photo is resampled once, with Lanczos, into a picture holding every
// view of the path at the resolution at which the path's widest view fills
// the canvas exactly; each frame is then a bilinear window of that picture
// with sub-pixel corners. A frame therefore only ever enlarges the picture
// or takes it as it is, never reduces it: reducing by bilinear taps lets
// fine detail flicker as it moves, and whole-pixel windows would step.

// The fastest pan a viewer follows on a phone, in canvas widths a second.
// At 24 frames a second, film makers hold a pan to about 7° of the
// viewer's sight a second (an object taking some seven seconds to cross a
// cinema screen) before the motion strobes; a phone held at reading
// distance spans some 12–14° across its width, so 7° a second is about
// half its width.
inline constexpr double MAX_PAN_WIDTHS_PER_SECOND = 0.5;

// A view path as a run makes it: both views within the photo (the end view
// set, the start's for a still view), and the end view brought nearer the
// start along the way when the pan would be faster than
// MAX_PAN_WIDTHS_PER_SECOND over the run.
struct MadeViewPath {
    ViewPath path;
    bool capped = false;
};
MadeViewPath made_view_path(const ViewPath& asked, const ViewFrame& frame, int run_frames, int fps);

// Where the picture of a path comes from: the whole photo resampled to
// scaled_width × scaled_height, of which `window` is kept. It holds the
// path asked for and every path made_view_path makes of it, whatever the
// run's length.
struct ViewPictureCut {
    int scaled_width = 0;
    int scaled_height = 0;
    CropRect window;
};
ViewPictureCut view_picture_cut(const ViewPath& asked, const ViewFrame& frame);

// The boxes a made path shows, in pixels of its picture.
class ViewMotion {
public:
    ViewMotion() = default;
    ViewMotion(const MadeViewPath& made, const ViewFrame& frame, const ViewPictureCut& cut);

    // The box at time t of the run, 0 at its first frame and 1 at its last:
    // the centre linear in t, and the magnification (the inverse of the
    // box's size) linear in t.
    Box box_at(double t) const;
    bool moves() const;
    // The same motion over the picture resampled by sx across and sy down.
    ViewMotion scaled(double sx, double sy) const;

private:
    Box from_;
    Box to_;
};

// The frame showing `box` of `picture`, width × height pixels, its corners
// sub-pixel. A box within half a pixel of the frame's own size, as a pan's
// at the path's widest view is, is shown at that size about its centre:
// a shift of the picture (shifted_window), each of its pixels within a
// quarter of a pixel of where scaling would put it, for a fraction of the
// work.
RgbImage view_frame(ImageView picture, const Box& box, int width, int height);

}  // namespace vistaloom
