// SPDX-License-Identifier: GPL-2.0-or-later
#include "image_decoder.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <array>
#include <mutex>
#include <span>
#include <utility>

#include <vistaloom/engine_error.h>
#include <vistaloom/image_types.h>
#include <vistaloom/source_location.h>
#include <vistaloom/pixel_buffer.h>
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

QByteArray read_file(const std::string& path) {
    const QString name = QString::fromStdString(path);
    const QFileInfo info(name);
    if (!info.exists()) fail(ErrorKind::image_missing, path, "the file does not exist");
    if (info.isDir()) fail(ErrorKind::image_unsupported, path, "this is a folder, not an image file");
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        fail(ErrorKind::image_unreadable, path,
             "the file cannot be read (" + file.errorString().toStdString() + ")");
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        fail(ErrorKind::image_unreadable, path,
             "the file cannot be read (" + file.errorString().toStdString() + ")");
    }
    return bytes;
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

std::span<const std::uint8_t> as_span(const QByteArray& bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()),
            static_cast<std::size_t>(bytes.size())};
}

void check_complete(const std::string& path, const QByteArray& format, const QByteArray& bytes) {
    const bool complete = format == "jpeg"  ? jpeg_is_complete(as_span(bytes))
                          : format == "png" ? png_is_complete(as_span(bytes))
                          : format == "bmp" ? bmp_is_complete(as_span(bytes))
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

DecodedImage decode_heif(const std::string& path, const QByteArray& bytes) {
    const HeifImage heif(path, as_span(bytes));
    check_pixel_count(path, heif.width(), heif.height());
    RgbImage pixels = heif.decode();
    const PixelSize full{pixels.width(), pixels.height()};
    return {std::move(pixels), full};
}

}  // namespace

DecodedImage decode_image(const std::string& path, const SizeNeed& need, int margin) {
    allow_large_images();
    QByteArray bytes = read_file(path);
    if (is_heif(as_span(bytes))) return decode_heif(path, bytes);

    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(false);  // turned here, after any reduced decode

    const QByteArray format = reader.format().toLower();
    if (format.isEmpty()) {
        if (const char* foreign = foreign_image_format(bytes)) {
            fail(ErrorKind::image_unsupported, path,
                 std::string("unsupported image format (") + foreign + "); " + kExpectedFormats +
                     " expected");
        }
        fail(ErrorKind::image_unsupported, path,
             std::string("not an image file (") + kExpectedFormats + " expected)");
    }
    if (!is_supported(format)) {
        fail(ErrorKind::image_unsupported, path,
             "unsupported image format (" + format.toUpper().toStdString() + "); " +
                 kExpectedFormats + " expected");
    }

    const QSize stored = reader.size();
    if (stored.isValid()) check_pixel_count(path, stored.width(), stored.height());
    check_complete(path, format, bytes);

    const Orientation orientation = orientation_of(reader.transformation());
    const auto turned = [&](PixelSize s) {
        return swaps_sides(orientation) ? PixelSize{s.height, s.width} : s;
    };
    QSize size = stored;
    if (need && format == "jpeg" && stored.isValid()) {
        const PixelSize needed = need(turned({stored.width(), stored.height()}));
        const int factor = jpeg_reduction(stored, turned(needed), margin);  // back to stored orientation
        if (factor > 1) {
            size = stored / factor;
            reader.setScaledSize(size);
        }
    }
    RgbImage pixels = apply_orientation(read_pixels(path, reader, size), orientation);
    const PixelSize full = stored.isValid() ? turned({stored.width(), stored.height()})
                                            : PixelSize{pixels.width(), pixels.height()};
    return {std::move(pixels), full};
}

RgbImage decode_image(const std::string& path) { return decode_image(path, SizeNeed()).pixels; }

}  // namespace vistaloom
