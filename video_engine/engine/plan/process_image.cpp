// SPDX-License-Identifier: GPL-2.0-or-later
#include "process_image.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include <vistaloom/engine_error.h>
#include "face_detector.h"
#include "face_framing.h"
#include "gaussian_blur.h"
#include "image_decoder.h"
#include "lanczos_resample.h"
#include "nearest_resize.h"
#include "pixel_copy.h"

namespace vistaloom {
namespace {

// Standard deviation, in pixels, of the blur behind a fitted image.
constexpr double kBackgroundBlurSigma = 20;

int halve(int pixels) { return pixels / 2; }

// A size derived from the ratio, truncated toward zero. Sizes a fill of an
// extreme banner would need beyond int range are refused rather than
// wrapped.
int truncate_size(double size, const std::string& path, int iw, int ih) {
    if (!(size < static_cast<double>(INT_MAX))) {
        throw EngineError(ErrorKind::image_extreme_shape, path,
                          "the image (" + std::to_string(iw) + " × " + std::to_string(ih) +
                              " pixels) is too narrow to be enlarged to the canvas");
    }
    return static_cast<int>(size);
}

std::string size_text(int w, int h) { return std::to_string(w) + " × " + std::to_string(h); }

// The size fill mode enlarges an image to before cropping it to W × H.
PixelSize fill_size(int W, int H, int iw, int ih, const std::string& path) {
    const double tr = static_cast<double>(W) / H;
    const double ir = static_cast<double>(iw) / ih;
    if (ir > tr) return {truncate_size(H * ir, path, iw, ih), H};
    return {W, truncate_size(W / ir, path, iw, ih)};
}

// The faces in the decoded picture, in pixels of the whole upright image.
std::vector<Box> faces_in(const DecodedImage& decoded) {
    std::vector<Box> faces = detect_faces(decoded.pixels.view());
    const double sx = static_cast<double>(decoded.full.width) / decoded.pixels.width();
    const double sy = static_cast<double>(decoded.full.height) / decoded.pixels.height();
    for (Box& face : faces) face = {face.x * sx, face.y * sy, face.width * sx, face.height * sy};
    return faces;
}

// The faces with their headroom, in pixels of the image resized to nw × nh.
std::vector<Box> kept_areas(const std::vector<Box>& faces, int iw, int ih, int nw, int nh) {
    const double sx = static_cast<double>(nw) / iw;
    const double sy = static_cast<double>(nh) / ih;
    std::vector<Box> areas;
    for (const Box& face : faces) {
        const Box area = with_headroom(face);
        areas.push_back({area.x * sx, area.y * sy, area.width * sx, area.height * sy});
    }
    return areas;
}

// The crop's corner along an axis of `length` pixels for a window of
// `extent`: centred on the kept areas.
int crop_start(const std::vector<Box>& kept, Axis axis, int extent, int length) {
    const Box held = union_of(kept);
    const bool across = axis == Axis::horizontal;
    const double start = window_start(across ? held.x : held.y, across ? held.right() : held.bottom(),
                                      extent, length);
    return std::clamp(static_cast<int>(std::lround(start)), 0, length - extent);
}

ZoomCentre frame_point(double x, double y, int W, int H) {
    return {std::clamp(x, 0.0, static_cast<double>(W)), std::clamp(y, 0.0, static_cast<double>(H))};
}

}  // namespace

FittedImage fit_image(const std::string& image_path, ResizeMode mode, Framing framing, int width,
                      int height, int decode_margin) {
    const int W = width;
    const int H = height;
    const bool fill = mode == ResizeMode::fill;
    // Nothing is resampled larger than the fill enlargement, or in fit mode
    // than the canvas the background is stretched to.
    const int margin = framing == Framing::faces ? std::max(decode_margin, 2) : decode_margin;
    const DecodedImage decoded = decode_image(
        image_path,
        [&](PixelSize full) {
            return fill ? fill_size(W, H, full.width, full.height, image_path) : PixelSize{W, H};
        },
        margin);
    const RgbImage& image = decoded.pixels;
    // Sizes follow from the whole image, whatever resolution it was decoded at.
    const int iw = decoded.full.width;
    const int ih = decoded.full.height;
    const double tr = static_cast<double>(W) / H;
    const double ir = static_cast<double>(iw) / ih;

    FittedImage fitted;
    fitted.window = {0, 0, static_cast<double>(iw), static_cast<double>(ih)};
    // Only pixels the decoder accepted reach the detector.
    if (framing == Framing::faces) fitted.faces = faces_in(decoded);

    if (fill) {
        const auto [nw, nh] = fill_size(W, H, iw, ih, image_path);
        CropRect crop{halve(nw - W), halve(nh - H), W, H};
        if (!fitted.faces.empty()) {
            std::vector<Box> kept = kept_areas(fitted.faces, iw, ih, nw, nh);
            // Only the overhanging side moves; along the other the frame
            // shows the whole image.
            if (nw > W) {
                kept = boxes_to_keep(kept, Axis::horizontal, W);
                crop.x = crop_start(kept, Axis::horizontal, W, nw);
            } else if (nh > H) {
                kept = boxes_to_keep(kept, Axis::vertical, H);
                crop.y = crop_start(kept, Axis::vertical, H, nh);
            }
            const Box held = union_of(kept);
            fitted.zoom_centre = frame_point(held.centre_x() - crop.x, held.centre_y() - crop.y, W, H);
        }
        const double sx = static_cast<double>(iw) / nw;
        const double sy = static_cast<double>(ih) / nh;
        fitted.window = {crop.x * sx, crop.y * sy, W * sx, H * sy};
        // Only the part that survives the crop is resampled.
        fitted.frame = make_frame(resample_lanczos(image.view(), nw, nh, crop));
        return fitted;
    }

    int nw = W, nh = H;
    if (ir > tr) {
        nh = static_cast<int>(W / ir);
    } else {
        nw = static_cast<int>(H * ir);
    }
    if (nw == 0 || nh == 0) {
        throw EngineError(ErrorKind::image_extreme_shape, image_path,
                          "the image (" + size_text(iw, ih) + " pixels) is too " +
                              (nh == 0 ? "wide" : "tall") + " to fit the canvas: it would be shown " +
                              size_text(nw, nh) + " pixels");
    }
    const int left = halve(W - nw);
    const int top = halve(H - nh);
    if (!fitted.faces.empty()) {
        const Box held = union_of(kept_areas(fitted.faces, iw, ih, nw, nh));
        fitted.zoom_centre = frame_point(left + held.centre_x(), top + held.centre_y(), W, H);
    }
    RgbImage foreground = resample_lanczos(image.view(), nw, nh);
    if (nw == W && nh == H) {  // covers the background
        fitted.frame = make_frame(std::move(foreground));
        return fitted;
    }

    // The blurred background shows only beside the foreground: two bands
    // above and below it, or left and right of it. Only those are blurred.
    const RgbImage stretched = resize_nearest(image.view(), W, H);
    const CropRect bands[2] = {
        nh < H ? CropRect{0, 0, W, top} : CropRect{0, 0, left, H},
        nh < H ? CropRect{0, top + nh, W, H - top - nh} : CropRect{left + nw, 0, W - left - nw, H},
    };
    RgbImage canvas(W, H);
    for (const CropRect& band : bands) {
        if (band.width == 0 || band.height == 0) continue;
        paste_pixels(gaussian_blur(stretched.view(), kBackgroundBlurSigma, band).view(), canvas,
                     band.x, band.y);
    }
    paste_pixels(foreground.view(), canvas, left, top);
    fitted.frame = make_frame(std::move(canvas));
    return fitted;
}

FittedImage fit_view(const std::string& image_path, const ViewPath& path, int width, int height,
                     int decode_margin) {
    const auto frame_of = [&](PixelSize full) {
        return ViewFrame{static_cast<double>(full.width), static_cast<double>(full.height),
                         static_cast<double>(width), static_cast<double>(height)};
    };
    const DecodedImage decoded = decode_image(
        image_path,
        [&](PixelSize full) {
            const ViewPictureCut cut = view_picture_cut(path, frame_of(full));
            return PixelSize{cut.scaled_width, cut.scaled_height};
        },
        decode_margin);
    // Sizes follow from the whole image, whatever resolution it was decoded at.
    ViewPicture view;
    view.frame = frame_of(decoded.full);
    view.cut = view_picture_cut(path, view.frame);
    FittedImage fitted;
    fitted.window = view_box(path.from, view.frame);
    // Only the part the path shows is resampled.
    fitted.frame = make_frame(
        resample_lanczos(decoded.pixels.view(), view.cut.scaled_width, view.cut.scaled_height, view.cut.window));
    fitted.view = view;
    return fitted;
}

FramePtr fit_image(const std::string& image_path, ResizeMode mode, int width, int height) {
    return fit_image(image_path, mode, Framing::center, width, height).frame;
}

}  // namespace vistaloom
