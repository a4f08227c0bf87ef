#include "image_decoder.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include <array>
#include <cstring>
#include <mutex>
#include <span>

#include "engine_error.h"
#include "heif_decoder.h"
#include "image_completeness.h"
#include "image_orientation.h"
#include "parallel.h"
#include "pixel_buffer.h"

namespace vistaloom {
namespace {

constexpr const char* kExpectedFormats = "PNG, JPEG, BMP, WebP, TIFF, HEIC or AVIF";
constexpr std::array<const char*, 5> kSupportedFormats = {"png", "jpeg", "bmp", "webp", "tiff"};

[[noreturn]] void fail(const std::string& path, const std::string& reason) {
    throw EngineError(path + ": " + reason);
}

}  // namespace

// Our own pixel limit is checked before decoding, so Qt's is raised to cover
// it at 8 bytes a pixel (16-bit RGBA), the widest format the readers produce.
void allow_large_images() {
    static std::once_flag once;
    std::call_once(once, [] {
        QImageReader::setAllocationLimit(static_cast<int>(kMaxImagePixels * 8 / (1024 * 1024)) + 64);
    });
}

namespace {

QByteArray read_file(const std::string& path) {
    const QString name = QString::fromStdString(path);
    const QFileInfo info(name);
    if (!info.exists()) fail(path, "the file does not exist");
    if (info.isDir()) fail(path, "this is a folder, not an image file");
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        fail(path, "the file cannot be read (" + file.errorString().toStdString() + ")");
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        fail(path, "the file cannot be read (" + file.errorString().toStdString() + ")");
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
    if (!complete) fail(path, "the image data is truncated (the file is incomplete or damaged)");
}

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

RgbImage copy_rgb888(const QImage& rgb) {
    RgbImage result(rgb.width(), rgb.height());
    for (int y = 0; y < rgb.height(); ++y) {
        std::memcpy(result.row(y), rgb.constScanLine(y), static_cast<std::size_t>(result.stride()));
    }
    return result;
}

// 32-bit pixels (0xAARRGGBB words, alpha straight or unused) to packed RGB
// in one pass, rows split across cores: the common case of JPEG, and of
// PNG and WebP with straight alpha.
__attribute__((target_clones("avx2", "default")))
void rgb32_row_to_rgb(const QRgb* __restrict in, int width, std::uint8_t* __restrict out) {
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

// To packed 8-bit RGB whatever the decoded format. Premultiplied formats
// cannot give back the stored colour of transparent pixels; the readers
// used here hand over straight (non-premultiplied) alpha.
RgbImage to_rgb(const QImage& image) {
    if (image.format() == QImage::Format_RGB888) return copy_rgb888(image);
    if (image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32) {
        return from_rgb32(image);
    }
    if (image.hasAlphaChannel()) return drop_alpha(image.convertToFormat(QImage::Format_RGBA8888));
    return copy_rgb888(image.convertToFormat(QImage::Format_RGB888));
}

void check_pixel_count(const std::string& path, int width, int height) {
    if (static_cast<long long>(width) * height > kMaxImagePixels) {
        fail(path, "the image is too large (" + std::to_string(width) + " × " + std::to_string(height) +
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

RgbImage decode_heif(const std::string& path, const QByteArray& bytes) {
    const HeifImage heif(path, as_span(bytes));
    check_pixel_count(path, heif.width(), heif.height());
    return heif.decode();
}

}  // namespace

RgbImage decode_image(const std::string& path) {
    allow_large_images();
    QByteArray bytes = read_file(path);
    if (is_heif(as_span(bytes))) return decode_heif(path, bytes);

    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(false);  // turned here, into our own layout

    const QByteArray format = reader.format().toLower();
    if (format.isEmpty()) {
        if (const char* foreign = foreign_image_format(bytes)) {
            fail(path, std::string("unsupported image format (") + foreign + "); " + kExpectedFormats +
                           " expected");
        }
        fail(path, std::string("not an image file (") + kExpectedFormats + " expected)");
    }
    if (!is_supported(format)) {
        fail(path, "unsupported image format (" + format.toUpper().toStdString() + "); " +
                       kExpectedFormats + " expected");
    }

    const QSize size = reader.size();
    if (size.isValid()) check_pixel_count(path, size.width(), size.height());
    check_complete(path, format, bytes);
    const Orientation orientation = orientation_of(reader.transformation());

    // Readers fill an image of the right size and format that they are
    // handed; one in huge-page-backed storage is cheap to touch.
    PixelBuffer storage;
    QImage image;
    if (size.isValid() && reader.imageFormat() == QImage::Format_RGB32) {
        const qsizetype row_bytes = 4 * static_cast<qsizetype>(size.width());
        storage = allocate_pixels(static_cast<std::size_t>(row_bytes) * size.height());
        image = QImage(storage.get(), size.width(), size.height(), row_bytes, QImage::Format_RGB32);
    }
    if (!reader.read(&image) || image.isNull()) {
        fail(path, "the image cannot be decoded (" + reader.errorString().toStdString() + ")");
    }
    return apply_orientation(to_rgb(image), orientation);
}

}  // namespace vistaloom
