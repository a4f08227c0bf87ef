// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <vistaloom/box.h>
#include <vistaloom/frame.h>
#include <vistaloom/modes.h>
#include "view_path.h"
#include "image_decoder.h"
#include "memory_gate.h"
#include "zoom.h"

namespace vistaloom {

// A photo resampled for its view path: the photo's upright size with the
// canvas's, and where its picture was cut from (view_picture_cut).
struct ViewPicture {
    ViewFrame frame;
    ViewPictureCut cut;
};

// An image fitted to the canvas, and where its frame stands on it.
struct FittedImage {
    FramePtr frame;
    // The faces found, in pixels of the upright image; only looked for with
    // Framing::faces.
    std::vector<Box> faces;
    // The part of the upright image the frame shows, in its pixels.
    Box window;
    // The point the zoom grows around, in pixels of the frame; none (the
    // frame's centre, whole pixels) when no face was found.
    std::optional<ZoomCentre> zoom_centre;
    // A photo moving along a view path: `frame` is its picture, not a
    // canvas (fit_view).
    std::optional<ViewPicture> view;
};

// Loads one image file and fits it to a width × height canvas, as below;
// with Framing::faces, looks for faces in it and places the frame to keep
// them: fill mode moves its crop (along the side that overhangs) to hold
// their union with headroom, or else their largest cluster; fit mode shows
// the whole image as always. Either way the zoom grows around the kept
// faces' centre. An image without faces, and Framing::center, give the
// frame and zoom of centre framing. Throws EngineError naming the file and
// the reason.
// `decode_margin`: how many times the size it is resampled to a photo is
// decoded at, at least, where its decoder can reduce it (decode_image). A
// photo searched for faces keeps a margin of 2 whatever is asked: on a
// canvas of half the video's, the detector's first look, at 1600 pixels,
// then sees it as for the video.
//
// `gate`, when given, is the memory budget's for the photos loading at
// once: the file, opened, takes what its fitting costs (fitting_cost) from
// it before a pixel is decoded, and holds it until the fitted frame is made.
FittedImage fit_image(const std::string& image_path, ResizeMode mode, Framing framing, int width,
                      int height, int decode_margin = 2, MemoryGate* gate = nullptr);

// Loads one image file for a slide moving along `path` on a width × height
// canvas, whatever the resizing: the picture holds every view of the path
// (view_picture_cut), `window` is the start view's part of the upright
// image, and no face is looked for. Throws EngineError as fit_image does.
// `gate`, when given, is taken as fit_image takes it, for the file, its
// decode and the picture cut for the path.
FittedImage fit_view(const std::string& image_path, const ViewPath& path, int width, int height,
                     int decode_margin = 2, MemoryGate* gate = nullptr);

// Loads one image file and fits it to a width × height canvas: fill enlarges
// it to cover the canvas and crops the overhang equally on both sides; fit
// shows it whole over a stretched, blurred copy of itself. Throws
// EngineError naming the file and the reason.
FramePtr fit_image(const std::string& image_path, ResizeMode mode, int width, int height);

// What fit_image holds at its peak for the photo `file` (opened over its
// `file_bytes` bytes at `path`), in bytes: the file, its decode
// (ImageFile::decode_cost) and, beside the decoded pixels, the fitted frame
// and, in fit mode, the stretched copy behind it, the foreground and the
// blur of the larger band beside it (its 16-bit samples and the band); with
// Framing::faces, the face detector's search too.
std::uint64_t fitting_cost(const std::string& path, const ImageFile& file, std::uint64_t file_bytes,
                           ResizeMode mode, Framing framing, int width, int height, int decode_margin);

// What fit_view holds at its peak for the photo `file` moving along `path`:
// the file, its decode and the picture cut for the path.
std::uint64_t view_fitting_cost(const ImageFile& file, std::uint64_t file_bytes, const ViewPath& path, int width,
                                int height, int decode_margin);

}  // namespace vistaloom
