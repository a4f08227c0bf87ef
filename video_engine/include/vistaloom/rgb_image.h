// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "pixel_buffer.h"

namespace vistaloom {

// A read-only window onto 8-bit RGB pixels: `height` rows of `width` pixels,
// 3 bytes each, rows `stride` bytes apart. Views never own their pixels.
struct ImageView {
    const std::uint8_t* data = nullptr;
    int width = 0;
    int height = 0;
    std::ptrdiff_t stride = 0;

    const std::uint8_t* row(int y) const { return data + y * stride; }
    // The sub-rectangle with top-left corner (x, y); the caller keeps it inside.
    ImageView crop(int x, int y, int w, int h) const {
        return {row(y) + 3 * static_cast<std::ptrdiff_t>(x), w, h, stride};
    }
};

// A mutable, packed 8-bit RGB image (rows 3 × width bytes, no gaps) that owns
// its pixels. Kernels write into these; a finished one becomes a Frame.
// Move-only: copying six megabytes must be asked for with clone().
class RgbImage {
public:
    RgbImage() = default;
    // Pixels start uninitialised: every maker writes all of them.
    RgbImage(int width, int height);
    // Takes over `pixels`, which hold the packed rows (a decoder's buffer,
    // reused in place); they may be longer than the image needs.
    RgbImage(int width, int height, PixelBuffer pixels);

    RgbImage(RgbImage&&) noexcept = default;
    RgbImage& operator=(RgbImage&&) noexcept = default;
    RgbImage(const RgbImage&) = delete;
    RgbImage& operator=(const RgbImage&) = delete;

    static RgbImage filled(int width, int height, std::uint8_t value);
    RgbImage clone() const;

    int width() const { return width_; }
    int height() const { return height_; }
    std::ptrdiff_t stride() const { return 3 * static_cast<std::ptrdiff_t>(width_); }
    std::size_t size_bytes() const { return static_cast<std::size_t>(stride()) * height_; }
    bool empty() const { return size_bytes() == 0; }

    std::uint8_t* data() { return pixels_.get(); }
    const std::uint8_t* data() const { return pixels_.get(); }
    std::uint8_t* row(int y) { return data() + y * stride(); }
    const std::uint8_t* row(int y) const { return data() + y * stride(); }
    std::span<std::uint8_t> bytes() { return {data(), size_bytes()}; }
    std::span<const std::uint8_t> bytes() const { return {data(), size_bytes()}; }

    ImageView view() const { return {data(), width_, height_, stride()}; }

private:
    int width_ = 0;
    int height_ = 0;
    PixelBuffer pixels_;
};

}  // namespace vistaloom
