#pragma once

#include <string>

#include "rgb_image.h"

namespace vistaloom {

// Images with more pixels than this are refused before they are decoded.
inline constexpr long long kMaxImagePixels = 120'000'000;

// Decodes the image file at `path` (PNG, JPEG, BMP, WebP, TIFF, HEIC or
// AVIF; the first or primary image of a file that holds several) to 8-bit
// RGB, turned upright by its orientation tag (JPEG and TIFF) or its rotation
// and mirror transforms (HEIF). No colour profile is applied; grey and
// palette are expanded, 10- to 16-bit samples reduced, alpha dropped without
// compositing. Throws EngineError naming the file and the reason: missing,
// unreadable, not an image, unsupported format, too large, truncated or
// otherwise undecodable.
RgbImage decode_image(const std::string& path);

// Raises Qt's decoding memory limit (128 MB by default, too little for an
// ordinary 48-megapixel photo) so every image within kMaxImagePixels can be
// read. decode_image does this itself; other readers (thumbnails) call it
// before their first QImageReader. Safe to call from any thread, any number
// of times.
void allow_large_images();

}  // namespace vistaloom
