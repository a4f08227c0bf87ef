// SPDX-License-Identifier: GPL-2.0-or-later
#include <vistaloom/rgb_image.h>

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "pixel_copy.h"

namespace vistaloom {

RgbImage::RgbImage(int width, int height) : width_(width), height_(height) {
    if (width < 0 || height < 0) {
        throw std::invalid_argument("image size must not be negative");
    }
    if (width > 0 && height > 0) {
        pixels_ = allocate_pixels(size_bytes());
    }
}

RgbImage::RgbImage(int width, int height, PixelBuffer pixels)
    : width_(width), height_(height), pixels_(std::move(pixels)) {
    if (width < 0 || height < 0 || pixels_.get_deleter().bytes < size_bytes()) {
        throw std::invalid_argument("the pixel buffer does not fit the image size");
    }
}

RgbImage RgbImage::filled(int width, int height, std::uint8_t value) {
    RgbImage image(width, height);
    std::fill_n(image.data(), image.size_bytes(), value);
    return image;
}

RgbImage RgbImage::clone() const { return copy_pixels(view()); }

}  // namespace vistaloom
