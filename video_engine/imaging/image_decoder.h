// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include <vistaloom/rgb_image.h>

namespace vistaloom {

// Images with more pixels than this are refused before they are decoded.
// Phones shoot up to 200 megapixels (16320 × 12240).
inline constexpr long long kMaxImagePixels = 250'000'000;

// A width and a height in pixels.
struct PixelSize {
    int width = 0;
    int height = 0;
};

// A decoded image: its pixels upright, at full or reduced resolution, and the
// upright size of the whole image they stand for. Callers derive their
// sizes from `full`, so a reduced decode places the picture exactly where a
// full one would.
struct DecodedImage {
    RgbImage pixels;
    PixelSize full;
};

// The size a caller will resample an image of upright size `full` to, at
// most, in each direction.
using SizeNeed = std::function<PixelSize(PixelSize full)>;

// How a HEIF picture may be reduced for a reduced decode.
enum class HeifReduction {
    // To a thumbnail the file holds, or not at all: the video's pictures,
    // whose pixels stay as they have always been.
    thumbnail,
    // Also from its coded planes while they are decoded, where it is HEVC
    // (reduced_hevc_decode.h): a fraction of the memory and time of a full
    // decode, its pixels within a level or two of a full decode resampled.
    // For pictures seen small: a camera roll's, the window's list.
    planar,
};

// Decodes the image file at `path` (PNG, JPEG, BMP, WebP, TIFF, HEIC or
// AVIF; the first or primary image of a file that holds several) to 8-bit
// RGB, turned upright by its orientation tag (JPEG and TIFF) or its rotation
// and mirror transforms (HEIF). No colour profile is applied; grey and
// palette are expanded, 10- to 16-bit samples reduced, alpha dropped without
// compositing. Throws EngineError naming the file and the reason: missing,
// unreadable, not an image, unsupported format, too large, truncated or
// otherwise undecodable.
RgbImage decode_image(const std::string& path);

// The same, at a reduced resolution where the decoder has one of its own
// (JPEG's scaled IDCT, by 1/2, 1/4 or 1/8; a thumbnail a HEIF file holds;
// with HeifReduction::planar, a HEIC picture by a power of two) and the
// result stays at least `margin` times what `need` asks for, in both
// directions. At twice, a picture resampled from it to the needed size
// differs from one resampled from the full decode by a fraction of a level
// on average; at once, it is a little softer, which a picture seen small
// does not show.
DecodedImage decode_image(const std::string& path, const SizeNeed& need, int margin = 2,
                          HeifReduction heif = HeifReduction::thumbnail);

// An image file's bytes opened for decoding as decode_image does: its
// format, size and orientation read (a HEIF file's structure), no pixel
// decoded yet, so that what a decode will cost is known before it starts.
class ImageFile {
public:
    // `bytes`, the whole file's, must outlive the object. Throws EngineError
    // as decode_image does for a file that is not an image, of a format not
    // read here, too large or cut short.
    ImageFile(const std::string& path, std::span<const std::uint8_t> bytes);
    ~ImageFile();
    ImageFile(const ImageFile&) = delete;
    ImageFile& operator=(const ImageFile&) = delete;

    // The upright size of the whole picture as its header tells it; none
    // when it does not.
    std::optional<PixelSize> size() const;

    // The picture as decode_image(path, need, margin, heif) gives it; once
    // only. A HEIC picture reduced from its planes is decoded on
    // `decoder_threads` of its decoder's own (where it is coded for that);
    // every other decode runs on the calling thread.
    DecodedImage decode(const SizeNeed& need, int margin, HeifReduction heif = HeifReduction::thumbnail,
                        int decoder_threads = 1);

    // The most memory decode(need, margin, heif, decoder_threads) holds at
    // once: the decoded pixels in each form they pass through and the
    // decoder's own, in bytes.
    std::uint64_t decode_cost(const SizeNeed& need, int margin, HeifReduction heif = HeifReduction::thumbnail,
                              int decoder_threads = 1) const;

private:
    struct Opened;
    std::unique_ptr<Opened> opened_;
};

}  // namespace vistaloom
