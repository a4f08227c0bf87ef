// SPDX-License-Identifier: GPL-2.0-or-later
#include "view_path.h"

#include <algorithm>
#include <cmath>

#include "bilinear_zoom.h"
#include "subpixel_shift.h"

namespace vistaloom {
namespace {

// Beyond the path's boxes, what the bilinear taps at their edges read.
constexpr int cut_margin = 2;
// The most pixels a path's picture holds, in canvases: a pan at a high
// magnification across a wide photo would ask for a picture many canvases
// long. Past this the picture is made smaller, and its widest views are
// reduced a little as they are shown.
constexpr double max_picture_canvases = 8;

// The canvas-shaped fill crop's size, in the photo's pixels.
struct FillSize {
    double width;
    double height;
};

FillSize fill_size(const ViewFrame& frame) {
    const double aspect = frame.canvas_width / frame.canvas_height;
    if (frame.photo_width / frame.photo_height > aspect) return {frame.photo_height * aspect, frame.photo_height};
    return {frame.photo_width, frame.photo_width / aspect};
}

double clamped_scale(double scale) { return std::clamp(scale, MIN_VIEW_SCALE, MAX_VIEW_SCALE); }

// Within [half, length − half], or its middle when the box is longer.
double clamped_centre(double centre, double half, double length) {
    if (half * 2 >= length) return length / 2;
    return std::clamp(centre, half, length - half);
}

double mix(double a, double b, double t) { return (1 - t) * a + t * b; }

Box union_of(const Box& a, const Box& b) {
    const double x = std::min(a.x, b.x);
    const double y = std::min(a.y, b.y);
    return {x, y, std::max(a.right(), b.right()) - x, std::max(a.bottom(), b.bottom()) - y};
}

bool operator==(const Box& a, const Box& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

}  // namespace

Box view_box(const PhotoView& view, const ViewFrame& frame) {
    const FillSize fill = fill_size(frame);
    const double scale = clamped_scale(view.scale);
    const double width = fill.width / scale;
    const double height = fill.height / scale;
    const double x = clamped_centre(view.x * frame.photo_width, width / 2, frame.photo_width);
    const double y = clamped_centre(view.y * frame.photo_height, height / 2, frame.photo_height);
    return {x - width / 2, y - height / 2, width, height};
}

PhotoView clamped_view(const PhotoView& view, const ViewFrame& frame) {
    const Box box = view_box(view, frame);
    return {box.centre_x() / frame.photo_width, box.centre_y() / frame.photo_height, clamped_scale(view.scale)};
}

MadeViewPath made_view_path(const ViewPath& asked, const ViewFrame& frame, int run_frames, int fps) {
    const PhotoView from = clamped_view(asked.from, frame);
    PhotoView to = clamped_view(asked.end(), frame);
    MadeViewPath made{{from, to}, false};
    if (run_frames < 2) return made;
    // How far the picture travels across the canvas, in canvas widths: the
    // centre's way at the narrower view, where it moves the most.
    const double view_width = fill_size(frame).width / std::max(from.scale, to.scale);
    const double dx = (to.x - from.x) * frame.photo_width;
    const double dy = (to.y - from.y) * frame.photo_height;
    const double widths = std::hypot(dx, dy) / view_width;
    const double seconds = static_cast<double>(run_frames - 1) / fps;
    const double most = MAX_PAN_WIDTHS_PER_SECOND * seconds;
    if (!(widths > most)) return made;
    const double kept = most / widths;
    to = clamped_view({from.x + (to.x - from.x) * kept, from.y + (to.y - from.y) * kept, to.scale}, frame);
    made.path.to = to;
    made.capped = true;
    return made;
}

ViewPictureCut view_picture_cut(const ViewPath& asked, const ViewFrame& frame) {
    const PhotoView from = clamped_view(asked.from, frame);
    const PhotoView to = clamped_view(asked.end(), frame);
    // A capped end view lies between the end view and the end view's size
    // at the start's centre.
    const PhotoView turn = clamped_view({from.x, from.y, to.scale}, frame);
    const Box held = union_of(union_of(view_box(from, frame), view_box(to, frame)), view_box(turn, frame));
    // The widest view fills the canvas at this many of the picture's pixels
    // a photo's pixel.
    double scale = frame.canvas_width * std::min(from.scale, to.scale) / fill_size(frame).width;
    const double most = max_picture_canvases * frame.canvas_width * frame.canvas_height;
    const double pixels = held.width * held.height * scale * scale;
    if (pixels > most) scale *= std::sqrt(most / pixels);
    ViewPictureCut cut;
    cut.scaled_width = std::max(1, static_cast<int>(std::lround(frame.photo_width * scale)));
    cut.scaled_height = std::max(1, static_cast<int>(std::lround(frame.photo_height * scale)));
    const double sx = cut.scaled_width / frame.photo_width;
    const double sy = cut.scaled_height / frame.photo_height;
    const int left = std::max(0, static_cast<int>(std::floor(held.x * sx)) - cut_margin);
    const int top = std::max(0, static_cast<int>(std::floor(held.y * sy)) - cut_margin);
    const int right = std::min(cut.scaled_width, static_cast<int>(std::ceil(held.right() * sx)) + cut_margin);
    const int bottom = std::min(cut.scaled_height, static_cast<int>(std::ceil(held.bottom() * sy)) + cut_margin);
    cut.window = {left, top, std::max(1, right - left), std::max(1, bottom - top)};
    return cut;
}

ViewMotion::ViewMotion(const MadeViewPath& made, const ViewFrame& frame, const ViewPictureCut& cut) {
    const double sx = cut.scaled_width / frame.photo_width;
    const double sy = cut.scaled_height / frame.photo_height;
    const auto in_picture = [&](const PhotoView& view) {
        const Box box = view_box(view, frame);
        return Box{box.x * sx - cut.window.x, box.y * sy - cut.window.y, box.width * sx, box.height * sy};
    };
    from_ = in_picture(made.path.from);
    to_ = in_picture(made.path.end());
}

Box ViewMotion::box_at(double t) const {
    const double width = 1 / mix(1 / from_.width, 1 / to_.width, t);
    const double height = 1 / mix(1 / from_.height, 1 / to_.height, t);
    const double x = mix(from_.centre_x(), to_.centre_x(), t);
    const double y = mix(from_.centre_y(), to_.centre_y(), t);
    return {x - width / 2, y - height / 2, width, height};
}

bool ViewMotion::moves() const { return !(from_ == to_); }

ViewMotion ViewMotion::scaled(double sx, double sy) const {
    ViewMotion scaled = *this;
    for (Box* box : {&scaled.from_, &scaled.to_}) *box = {box->x * sx, box->y * sy, box->width * sx, box->height * sy};
    return scaled;
}

RgbImage view_frame(ImageView picture, const Box& box, int width, int height) {
    if (std::abs(box.width - width) <= 0.5 && std::abs(box.height - height) <= 0.5) {
        const double left = box.centre_x() - width / 2.0;
        const double top = box.centre_y() - height / 2.0;
        if (holds_shifted_window(picture, left, top, width, height))
            return shifted_window(picture, left, top, width, height);
    }
    const double scale = width / box.width;
    return BilinearWindow(picture, scale, box.x * scale, box.y * scale, width, height).render();
}

}  // namespace vistaloom
