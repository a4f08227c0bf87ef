// SPDX-License-Identifier: GPL-2.0-or-later
#include "qimage_pixels.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "parallel.h"
#include "pixel_copy.h"
#include "simd.h"

namespace vistaloom {
namespace {

// Copies the colour bytes of an RGBA8888 image, dropping alpha as stored.
RgbImage drop_alpha(const QImage& rgba) {
    RgbImage result(rgba.width(), rgba.height());
    for (int y = 0; y < rgba.height(); ++y) {
        const uchar* in = rgba.constScanLine(y);
        std::uint8_t* out = result.row(y);
        for (int x = 0; x < rgba.width(); ++x) {
            out[3 * x] = in[4 * x];
            out[3 * x + 1] = in[4 * x + 1];
            out[3 * x + 2] = in[4 * x + 2];
        }
    }
    return result;
}

// The pixels of an RGB888 image, which are already in our layout.
RgbImage copy_rgb888(const QImage& rgb) {
    return copy_pixels({rgb.constBits(), rgb.width(), rgb.height(), rgb.bytesPerLine()});
}

// 32-bit pixels (0xAARRGGBB words, alpha straight or unused) to packed RGB
// in one pass, rows split across cores: the common case of JPEG, and of
// PNG and WebP with straight alpha.
VISTALOOM_CPU_CLONES
void rgb32_row_to_rgb(const QRgb* VISTALOOM_RESTRICT in, int width, std::uint8_t* VISTALOOM_RESTRICT out) {
    for (int x = 0; x < width; ++x) {
        const QRgb pixel = in[x];
        out[3 * x] = static_cast<std::uint8_t>(pixel >> 16);
        out[3 * x + 1] = static_cast<std::uint8_t>(pixel >> 8);
        out[3 * x + 2] = static_cast<std::uint8_t>(pixel);
    }
}

RgbImage from_rgb32(const QImage& image) {
    const int width = image.width();
    RgbImage result(width, image.height());
    parallel_for(image.height(), [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            rgb32_row_to_rgb(reinterpret_cast<const QRgb*>(image.constScanLine(y)), width, result.row(y));
        }
    });
    return result;
}

RgbImage expand_grey(const QImage& grey) {
    RgbImage result(grey.width(), grey.height());
    parallel_for(grey.height(), [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            const uchar* in = grey.constScanLine(y);
            std::uint8_t* out = result.row(y);
            for (int x = 0; x < grey.width(); ++x) out[3 * x] = out[3 * x + 1] = out[3 * x + 2] = in[x];
        }
    });
    return result;
}

}  // namespace

RgbImage to_rgb(const QImage& image) {
    if (image.format() == QImage::Format_RGB888) return copy_rgb888(image);
    if (image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32) {
        return from_rgb32(image);
    }
    if (image.format() == QImage::Format_Grayscale8) return expand_grey(image);
    if (image.hasAlphaChannel()) return drop_alpha(image.convertToFormat(QImage::Format_RGBA8888));
    return copy_rgb888(image.convertToFormat(QImage::Format_RGB888));
}

// Row y packed ends at 3 × width × (y + 1) bytes, below where row y was read
// from once y ≥ 3. The rows are packed in bands whose packed bytes all end
// below the band's first unread word (3 × last ≤ 4 × first), so the rows of
// a band never touch each other and are shared out across cores.
RgbImage pack_rgb32_in_place(PixelBuffer pixels, int width, int height) {
    std::uint8_t* bytes = pixels.get();
    const std::ptrdiff_t in_row = 4 * static_cast<std::ptrdiff_t>(width);
    const std::ptrdiff_t out_row = 3 * static_cast<std::ptrdiff_t>(width);
    const auto words = [&](int y) { return reinterpret_cast<const QRgb*>(bytes + y * in_row); };
    // The first rows overlap themselves: each word is read before its bytes
    // are written, and writing never gets ahead of reading.
    const int overlapping = std::min(height, 3);
    for (int y = 0; y < overlapping; ++y) {
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = words(y)[x];
            std::uint8_t* out = bytes + y * out_row + 3 * x;
            out[0] = static_cast<std::uint8_t>(pixel >> 16);
            out[1] = static_cast<std::uint8_t>(pixel >> 8);
            out[2] = static_cast<std::uint8_t>(pixel);
        }
    }
    for (int first = overlapping; first < height;) {
        const int last = std::min(height, 4 * first / 3);
        parallel_for(last - first, [&](int begin, int end) {
            for (int y = first + begin; y < first + end; ++y) {
                rgb32_row_to_rgb(words(y), width, bytes + y * out_row);
            }
        });
        first = last;
    }
    return RgbImage(width, height, std::move(pixels));
}

}  // namespace vistaloom
