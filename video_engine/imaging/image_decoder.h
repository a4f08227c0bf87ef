#pragma once

#include <string>

#include <vistaloom/rgb_image.h>
#include <vistaloom/thumbnails.h>

namespace vistaloom {

// Images with more pixels than this are refused before they are decoded.
inline constexpr long long kMaxImagePixels = 120'000'000;

// Decodes the image file at `path` (PNG, JPEG, BMP, WebP or TIFF; the first
// image of a file that holds several) to 8-bit RGB exactly as stored: no
// orientation tag or colour profile applied, grey and palette expanded,
// 16-bit reduced, alpha dropped without compositing. Throws EngineError
// naming the file and the reason: missing, unreadable, not an image,
// unsupported format, too large, truncated or otherwise undecodable.
RgbImage decode_image(const std::string& path);

}  // namespace vistaloom
