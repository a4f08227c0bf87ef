// SPDX-License-Identifier: GPL-2.0-or-later
#include "image_decoder.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <array>
#include <limits>
#include <mutex>
#include <optional>
#include <span>
#include <utility>

#include <vistaloom/engine_error.h>
#include <vistaloom/image_types.h>
#include <vistaloom/source_location.h>
#include <vistaloom/pixel_buffer.h>
#include "file_bytes.h"
#include "heif_decoder.h"
#include "image_completeness.h"
#include "image_orientation.h"
#include "qimage_pixels.h"

namespace vistaloom {
namespace {

const std::string kExpectedFormats = image_format_names(", ", " or ");
// The formats of Qt's readers that are read here; HEIC and AVIF go to libheif.
constexpr std::array<const char*, 5> kSupportedFormats = {"png", "jpeg", "bmp", "webp", "tiff"};

[[noreturn]] void fail(ErrorKind kind, const std::string& path, const std::string& reason,
                       SourceLocation where = SourceLocation::current()) {
    throw EngineError(kind, path, reason, where);
}

// Our own pixel limit is checked before decoding, so Qt's is raised to cover
// it at 8 bytes a pixel (16-bit RGBA), the widest format the readers produce.
void allow_large_images() {
    static std::once_flag once;
    std::call_once(once, [] {
        QImageReader::setAllocationLimit(static_cast<int>(kMaxImagePixels * 8 / (1024 * 1024)) + 64);
    });
}

bool is_supported(const QByteArray& format) {
    for (const char* supported : kSupportedFormats) {
        if (format == supported) return true;
    }
    return false;
}

// Formats no reader here opens but that are images nonetheless, told apart
// from other files by their first bytes.
const char* foreign_image_format(const QByteArray& bytes) {
    if (bytes.startsWith("8BPS")) return "Photoshop";
    if (bytes.startsWith(QByteArray::fromRawData("\xFF\x0A", 2)) ||
        bytes.startsWith(QByteArray::fromRawData("\0\0\0\x0CJXL ", 8))) {
        return "JPEG XL";
    }
    return nullptr;
}

void check_complete(const std::string& path, const QByteArray& format, std::span<const std::uint8_t> bytes) {
    const bool complete = format == "jpeg"  ? jpeg_is_complete(bytes)
                          : format == "png" ? png_is_complete(bytes)
                          : format == "bmp" ? bmp_is_complete(bytes)
                                            : true;
    if (!complete) {
        fail(ErrorKind::image_undecodable, path,
             "the image data is truncated (the file is incomplete or damaged)");
    }
}

void check_pixel_count(const std::string& path, int width, int height) {
    if (static_cast<long long>(width) * height > kMaxImagePixels) {
        fail(ErrorKind::image_too_large, path,
             "the image is too large (" + std::to_string(width) + " × " + std::to_string(height) +
                 " pixels; at most " + std::to_string(kMaxImagePixels / 1'000'000) +
                 " megapixels can be loaded)");
    }
}

// The orientation tag as Qt's JPEG and TIFF readers report it.
Orientation orientation_of(QImageIOHandler::Transformations transformation) {
    switch (transformation.toInt()) {
    case QImageIOHandler::TransformationMirror: return Orientation::mirror;
    case QImageIOHandler::TransformationRotate180: return Orientation::rotate_180;
    case QImageIOHandler::TransformationFlip: return Orientation::flip;
    case QImageIOHandler::TransformationFlipAndRotate90: return Orientation::transpose;
    case QImageIOHandler::TransformationRotate90: return Orientation::rotate_90_clockwise;
    case QImageIOHandler::TransformationMirrorAndRotate90: return Orientation::transverse;
    case QImageIOHandler::TransformationRotate270: return Orientation::rotate_90_anticlockwise;
    default: return Orientation::upright;
    }
}

// The largest reduction JPEG's scaled IDCT can decode by (8, 4 or 2) that
// keeps the stored size at least twice `need` (in stored orientation) and
// divides it exactly: Qt's reader then decodes straight to that size
// instead of resizing a nearby one. 1 when none does.
int jpeg_reduction(QSize stored, PixelSize need, int margin) {
    for (const int factor : {8, 4, 2}) {
        if (stored.width() % factor == 0 && stored.height() % factor == 0 &&
            stored.width() / factor >= margin * need.width &&
            stored.height() / factor >= margin * need.height) {
            return factor;
        }
    }
    return 1;
}

// Reads the pixels of `size` (the stored or the reduced size). Readers fill
// an image of the right size and format that they are handed; one in
// huge-page-backed storage is cheap to touch and is then packed in place.
RgbImage read_pixels(const std::string& path, QImageReader& reader, QSize size) {
    PixelBuffer storage;
    QImage image;
    const QImage::Format format = reader.imageFormat();
    if (size.isValid() && (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32)) {
        const qsizetype row_bytes = 4 * static_cast<qsizetype>(size.width());
        storage = allocate_pixels(static_cast<std::size_t>(row_bytes) * size.height());
        image = QImage(storage.get(), size.width(), size.height(), row_bytes, format);
    }
    if (!reader.read(&image) || image.isNull()) {
        fail(ErrorKind::image_undecodable, path,
             "the image cannot be decoded (" + reader.errorString().toStdString() + ")");
    }
    if (storage && image.constBits() == storage.get() && image.format() == format) {
        const int width = image.width(), height = image.height();
        image = QImage();
        return pack_rgb32_in_place(std::move(storage), width, height);
    }
    return to_rgb(image);
}

// The long side a picture of `full`'s shape needs to be at least `margin`
// times `needed` in both directions.
int long_side_covering(PixelSize full, PixelSize needed, int margin) {
    const long long long_side = std::max(full.width, full.height);
    const auto covering = [&](long long need, long long side) {
        return side <= 0 ? 0 : (margin * need * long_side + side - 1) / side;
    };
    return static_cast<int>(std::min<long long>(
        std::max(covering(needed.width, full.width), covering(needed.height, full.height)),
        std::numeric_limits<int>::max()));
}

// Bytes a pixel of Qt's readers' pictures takes in `format`; the widest
// they produce when it cannot be told.
std::uint64_t reader_bytes_per_pixel(QImage::Format format) {
    const int bits = QImage::toPixelFormat(format).bitsPerPixel();
    return bits > 0 ? static_cast<std::uint64_t>((bits + 7) / 8) : 8;
}

}  // namespace

struct ImageFile::Opened {
    std::string path;
    std::span<const std::uint8_t> bytes;
    std::optional<HeifImage> heif;
    // Qt's reader over the bytes, for every other format.
    QByteArray data;
    QBuffer buffer;
    QImageReader reader;
    QByteArray format;
    QSize stored;
    Orientation orientation = Orientation::upright;

    PixelSize turned(PixelSize size) const {
        return swaps_sides(orientation) ? PixelSize{size.height, size.width} : size;
    }

    // The size Qt's reader decodes at: the stored one, or reduced by JPEG's
    // scaled IDCT.
    QSize decoded_size(const SizeNeed& need, int margin) const {
        if (!need || format != "jpeg" || !stored.isValid()) return stored;
        const PixelSize needed = need(turned({stored.width(), stored.height()}));
        const int factor = jpeg_reduction(stored, turned(needed), margin);  // back to stored orientation
        return factor > 1 ? stored / factor : stored;
    }

    // How a reduced decode of a HEIF file goes: from a thumbnail it holds;
    // else (or when that cannot be decoded after all) from its planes where
    // asked for; else whole.
    struct HeifDecode {
        int thumbnail_side = 0;  // when a thumbnail serves
        int reduction = 1;       // when its planes serve
    };
    HeifDecode heif_decode(const SizeNeed& need, int margin, HeifReduction reduction) const {
        if (!need) return {};
        const PixelSize full{heif->width(), heif->height()};
        const PixelSize needed = need(full);
        HeifDecode decode;
        // The thumbnail's long side that serves `need` at `margin`.
        if (const int side = long_side_covering(full, needed, margin); heif->has_thumbnail(side))
            decode.thumbnail_side = side;
        if (reduction == HeifReduction::planar)
            decode.reduction = heif->reduction({margin * needed.width, margin * needed.height});
        return decode;
    }
};

ImageFile::ImageFile(const std::string& path, std::span<const std::uint8_t> bytes)
    : opened_(std::make_unique<Opened>()) {
    allow_large_images();
    Opened& file = *opened_;
    file.path = path;
    file.bytes = bytes;
    if (is_heif(bytes)) {
        file.heif.emplace(path, bytes);
        check_pixel_count(path, file.heif->width(), file.heif->height());
        return;
    }
    file.data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                        static_cast<qsizetype>(bytes.size()));
    file.buffer.setBuffer(&file.data);
    file.buffer.open(QIODevice::ReadOnly);
    file.reader.setDevice(&file.buffer);
    file.reader.setAutoTransform(false);  // turned here, after any reduced decode

    file.format = file.reader.format().toLower();
    if (file.format.isEmpty()) {
        if (const char* foreign = foreign_image_format(file.data)) {
            fail(ErrorKind::image_unsupported, path,
                 std::string("unsupported image format (") + foreign + "); " + kExpectedFormats +
                     " expected");
        }
        fail(ErrorKind::image_unsupported, path,
             std::string("not an image file (") + kExpectedFormats + " expected)");
    }
    if (!is_supported(file.format)) {
        fail(ErrorKind::image_unsupported, path,
             "unsupported image format (" + file.format.toUpper().toStdString() + "); " +
                 kExpectedFormats + " expected");
    }
    file.stored = file.reader.size();
    if (file.stored.isValid()) check_pixel_count(path, file.stored.width(), file.stored.height());
    file.orientation = orientation_of(file.reader.transformation());
}

ImageFile::~ImageFile() = default;

std::optional<PixelSize> ImageFile::size() const {
    const Opened& file = *opened_;
    if (file.heif) return PixelSize{file.heif->width(), file.heif->height()};
    if (!file.stored.isValid()) return std::nullopt;
    return file.turned({file.stored.width(), file.stored.height()});
}

DecodedImage ImageFile::decode(const SizeNeed& need, int margin, HeifReduction heif, int decoder_threads) {
    Opened& file = *opened_;
    if (file.heif) {
        const PixelSize full = *size();
        const Opened::HeifDecode how = file.heif_decode(need, margin, heif);
        if (how.thumbnail_side > 0) {
            if (std::optional<RgbImage> thumbnail = file.heif->decode_thumbnail(how.thumbnail_side))
                return {std::move(*thumbnail), full};
        }
        if (how.reduction > 1) return {file.heif->decode_reduced(how.reduction, decoder_threads), full};
        RgbImage pixels = file.heif->decode();
        const PixelSize decoded{pixels.width(), pixels.height()};
        return {std::move(pixels), decoded};
    }
    // Walked here rather than on opening, so that a caller that only asks
    // what a decode costs reads no more of the file than its header.
    check_complete(file.path, file.format, file.bytes);
    const QSize size = file.decoded_size(need, margin);
    if (size != file.stored) file.reader.setScaledSize(size);
    RgbImage pixels = apply_orientation(read_pixels(file.path, file.reader, size), file.orientation);
    const PixelSize full = this->size().value_or(PixelSize{pixels.width(), pixels.height()});
    return {std::move(pixels), full};
}

std::uint64_t ImageFile::decode_cost(const SizeNeed& need, int margin, HeifReduction heif, int decoder_threads) const {
    const Opened& file = *opened_;
    if (file.heif) {
        const Opened::HeifDecode how = file.heif_decode(need, margin, heif);
        return how.thumbnail_side > 0 ? file.heif->thumbnail_decode_cost(how.thumbnail_side)
               : how.reduction > 1    ? file.heif->reduced_decode_cost(how.reduction, decoder_threads)
                                      : file.heif->decode_cost();
    }
    const QSize size = file.decoded_size(need, margin);
    if (!size.isValid()) return 0;
    // Decoded straight into the packed picture's storage (read_pixels), or
    // into the reader's own picture, converted when it is of another
    // layout, then packed; turned into a picture of its own.
    const QImage::Format format = file.reader.imageFormat();
    std::uint64_t per_pixel = 4;
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32) {
        per_pixel = reader_bytes_per_pixel(format) + 3;
        if (format != QImage::Format_RGB888 && format != QImage::Format_Grayscale8) per_pixel += 4;
    }
    if (file.orientation != Orientation::upright) per_pixel += 3;
    return static_cast<std::uint64_t>(size.width()) * static_cast<std::uint64_t>(size.height()) * per_pixel;
}

DecodedImage decode_image(const std::string& path, const SizeNeed& need, int margin, HeifReduction heif) {
    const std::vector<std::uint8_t> bytes = read_whole_file(path);
    return ImageFile(path, bytes).decode(need, margin, heif);
}

RgbImage decode_image(const std::string& path) { return decode_image(path, SizeNeed()).pixels; }

}  // namespace vistaloom
