// SPDX-License-Identifier: GPL-2.0-or-later
#include "process_image.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include <vistaloom/engine_error.h>
#include "face_detector.h"
#include "face_framing.h"
#include "file_bytes.h"
#include "gaussian_blur.h"
#include "image_decoder.h"
#include "lanczos_resample.h"
#include "nearest_resize.h"
#include "pixel_copy.h"

namespace vistaloom {
namespace {

// Standard deviation, in pixels, of the blur behind a fitted image.
constexpr double kBackgroundBlurSigma = 20;
// How far the blur reads beyond a band, on each side: its boxes' reach.
constexpr std::uint64_t kBlurReach = 3 * static_cast<std::uint64_t>(kBackgroundBlurSigma);
// The blur's 16-bit sums and the band it makes, a pixel of the band.
constexpr std::uint64_t kBlurBytesPerPixel = 3 * sizeof(std::uint16_t) + 3;
// The face detector's search of a photo: its grey pictures and their
// feature pyramids (31 floats an 8 × 8 cell over every level) at the first
// pass's 1600 pixels and the second's larger size.
constexpr std::uint64_t kFaceSearchBytes = std::uint64_t{40} << 20;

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

// The size fit mode shows a photo of iw × ih at on a W × H canvas.
PixelSize fit_size(int W, int H, int iw, int ih) {
    const double tr = static_cast<double>(W) / H;
    const double ir = static_cast<double>(iw) / ih;
    if (ir > tr) return {W, static_cast<int>(W / ir)};
    return {static_cast<int>(H * ir), H};
}

ZoomCentre frame_point(double x, double y, int W, int H) {
    return {std::clamp(x, 0.0, static_cast<double>(W)), std::clamp(y, 0.0, static_cast<double>(H))};
}

// How many times the size it is resampled to a photo is decoded at, at
// least: a photo searched for faces keeps 2 whatever is asked.
int margin_for(Framing framing, int decode_margin) {
    return framing == Framing::faces ? std::max(decode_margin, 2) : decode_margin;
}

// The size fit_image resamples a photo of upright size `full` to, at most:
// nothing is resampled larger than the fill enlargement, or in fit mode
// than the canvas the background is stretched to.
SizeNeed resampled_need(const std::string& path, ResizeMode mode, int W, int H) {
    return [path, mode, W, H](PixelSize full) {
        return mode == ResizeMode::fill ? fill_size(W, H, full.width, full.height, path) : PixelSize{W, H};
    };
}

// What fitting a photo of upright size `full` holds beside its decode
// (`with_decode`, while the decoded pixels are still needed) and once the
// decode is freed (`after_decode`).
struct FittingBytes {
    std::uint64_t with_decode = 0;
    std::uint64_t after_decode = 0;
};

FittingBytes fitting_bytes(PixelSize full, ResizeMode mode, int width, int height) {
    const auto area = [](std::uint64_t w, std::uint64_t h) { return w * h; };
    const std::uint64_t canvas = 3 * area(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height));
    if (mode == ResizeMode::fill || full.width <= 0 || full.height <= 0) return {canvas, 0};
    const auto [nw, nh] = fit_size(width, height, full.width, full.height);
    if (nw == width && nh == height) return {canvas, 0};
    // The foreground and the stretched copy are made from the decode; the
    // canvas and the blur of the larger band (below or right of the
    // foreground) come after it.
    const std::uint64_t made = 3 * area(static_cast<std::uint64_t>(nw), static_cast<std::uint64_t>(nh)) + canvas;
    const bool above_below = nh < height;
    const std::uint64_t band_w = above_below ? width : width - nw - (width - nw) / 2;
    const std::uint64_t band_h = above_below ? height - nh - (height - nh) / 2 : height;
    const std::uint64_t blur = kBlurBytesPerPixel * area(band_w + 2 * kBlurReach, band_h);
    return {made, made + canvas + blur};
}

ViewFrame view_frame(PixelSize full, int width, int height) {
    return ViewFrame{static_cast<double>(full.width), static_cast<double>(full.height), static_cast<double>(width),
                     static_cast<double>(height)};
}

// The size fit_view resamples a photo of upright size `full` to: the
// whole photo at the scale of the path's closest view.
SizeNeed view_need(const ViewPath& path, int width, int height) {
    return [path, width, height](PixelSize full) {
        const ViewPictureCut cut = view_picture_cut(path, view_frame(full, width, height));
        return PixelSize{cut.scaled_width, cut.scaled_height};
    };
}

}  // namespace

std::uint64_t view_fitting_cost(const ImageFile& file, std::uint64_t file_bytes, const ViewPath& path, int width,
                                int height, int decode_margin) {
    const PixelSize full = file.size().value_or(PixelSize{width, height});
    const CropRect window = view_picture_cut(path, view_frame(full, width, height)).window;
    const std::uint64_t made = 3 * static_cast<std::uint64_t>(std::max(window.width, 0)) *
                               static_cast<std::uint64_t>(std::max(window.height, 0));
    const std::uint64_t decode = file.decode_cost(view_need(path, width, height), decode_margin);
    // The file goes once it is decoded.
    return std::max(file_bytes + decode, decode + made);
}

std::uint64_t fitting_cost(const std::string& path, const ImageFile& file, std::uint64_t file_bytes,
                           ResizeMode mode, Framing framing, int width, int height, int decode_margin) {
    const PixelSize full = file.size().value_or(PixelSize{width, height});
    const std::uint64_t decode =
        file.decode_cost(resampled_need(path, mode, width, height), margin_for(framing, decode_margin)) +
        (framing == Framing::faces ? kFaceSearchBytes : 0);
    const FittingBytes fitting = fitting_bytes(full, mode, width, height);
    // The file goes once it is decoded, the decode once what is made from it is.
    return std::max({file_bytes + decode, decode + fitting.with_decode, fitting.after_decode});
}

FittedImage fit_image(const std::string& image_path, ResizeMode mode, Framing framing, int width,
                      int height, int decode_margin, MemoryGate* gate) {
    const int W = width;
    const int H = height;
    const bool fill = mode == ResizeMode::fill;
    const int margin = margin_for(framing, decode_margin);
    // Mapped, so that a photo waiting for its share of the budget holds no
    // more of its file than the header read to tell what it costs.
    std::optional<FileBytes> bytes(std::in_place, image_path);
    std::optional<ImageFile> file(std::in_place, image_path, bytes->bytes());
    std::optional<MemoryGate::Share> held;
    if (gate) {
        held = gate->take(fitting_cost(image_path, *file, bytes->bytes().size(), mode, framing, W, H, decode_margin));
    }
    DecodedImage decoded = file->decode(resampled_need(image_path, mode, W, H), margin);
    file.reset();
    bytes.reset();
    RgbImage& image = decoded.pixels;
    // Sizes follow from the whole image, whatever resolution it was decoded at.
    const int iw = decoded.full.width;
    const int ih = decoded.full.height;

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

    const auto [nw, nh] = fit_size(W, H, iw, ih);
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
    image = RgbImage();  // all that is made from it is made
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
                     int decode_margin, MemoryGate* gate) {
    // As fit_image: the file mapped while the photo waits, let go once decoded.
    std::optional<FileBytes> bytes(std::in_place, image_path);
    std::optional<ImageFile> file(std::in_place, image_path, bytes->bytes());
    std::optional<MemoryGate::Share> held;
    if (gate) held = gate->take(view_fitting_cost(*file, bytes->bytes().size(), path, width, height, decode_margin));
    const DecodedImage decoded = file->decode(view_need(path, width, height), decode_margin);
    file.reset();
    bytes.reset();
    // Sizes follow from the whole image, whatever resolution it was decoded at.
    ViewPicture view;
    view.frame = view_frame(decoded.full, width, height);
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
