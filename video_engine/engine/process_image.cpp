// SPDX-License-Identifier: GPL-2.0-or-later
#include "process_image.h"

#include <climits>
#include <string>

#include <vistaloom/engine_error.h>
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

}  // namespace

FramePtr fit_image(const std::string& image_path, ResizeMode mode, int width, int height) {
    const int W = width;
    const int H = height;
    const bool fill = mode == ResizeMode::fill;
    // Nothing is resampled larger than the fill enlargement, or in fit mode
    // than the canvas the background is stretched to.
    const DecodedImage decoded = decode_image(image_path, [&](PixelSize full) {
        return fill ? fill_size(W, H, full.width, full.height, image_path) : PixelSize{W, H};
    });
    const RgbImage& image = decoded.pixels;
    // Sizes follow from the whole image, whatever resolution it was decoded at.
    const int iw = decoded.full.width;
    const int ih = decoded.full.height;
    const double tr = static_cast<double>(W) / H;
    const double ir = static_cast<double>(iw) / ih;

    if (fill) {
        const auto [nw, nh] = fill_size(W, H, iw, ih, image_path);
        // Only the part that survives the crop is resampled.
        const CropRect crop{halve(nw - W), halve(nh - H), W, H};
        return make_frame(resample_lanczos(image.view(), nw, nh, crop));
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
    RgbImage foreground = resample_lanczos(image.view(), nw, nh);
    if (nw == W && nh == H) return make_frame(std::move(foreground));  // covers the background

    // The blurred background shows only beside the foreground: two bands
    // above and below it, or left and right of it. Only those are blurred.
    const int left = halve(W - nw);
    const int top = halve(H - nh);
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
    return make_frame(std::move(canvas));
}

}  // namespace vistaloom
