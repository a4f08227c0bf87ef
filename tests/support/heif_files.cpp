// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/heif_files.h"

#include <cstring>
#include <stdexcept>
#include <string>

#include "heif_ptr.h"

namespace vistaloom::test_support {
namespace {

void check(const heif_error& error, const char* step) {
    if (error.code != heif_error_Ok) {
        throw std::runtime_error(std::string("cannot make the HEIF test file (") + step + "): " +
                                 error.message);
    }
}

heif_chroma interleaved_chroma(const HeifPicture& picture) {
    if (picture.bits > 8) {
        return picture.alpha ? heif_chroma_interleaved_RRGGBBAA_LE : heif_chroma_interleaved_RRGGBB_LE;
    }
    return picture.alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB;
}

// Collects the bytes libheif writes.
heif_error append_bytes(heif_context*, const void* data, size_t size, void* userdata) {
    static_cast<QByteArray*>(userdata)->append(static_cast<const char*>(data), static_cast<qsizetype>(size));
    return {heif_error_Ok, heif_suberror_Unspecified, "Success"};
}

// `picture` in libheif's interleaved RGB(A) at its bits.
HeifPtr<heif_image> libheif_image(const HeifPicture& picture) {
    heif_image* raw_image = nullptr;
    check(heif_image_create(picture.width, picture.height, heif_colorspace_RGB, interleaved_chroma(picture),
                            &raw_image),
          "image");
    HeifPtr<heif_image> image(raw_image);
    check(heif_image_add_plane(image.get(), heif_channel_interleaved, picture.width, picture.height,
                               picture.bits),
          "plane");
    int stride = 0;
    std::uint8_t* plane = heif_image_get_plane(image.get(), heif_channel_interleaved, &stride);
    const int row_samples = picture.width * (picture.alpha ? 4 : 3);
    for (int y = 0; y < picture.height; ++y) {
        const std::uint16_t* samples = picture.samples.data() + static_cast<std::size_t>(y) * row_samples;
        std::uint8_t* out = plane + static_cast<std::ptrdiff_t>(y) * stride;
        for (int i = 0; i < row_samples; ++i) {
            if (picture.bits > 8) {
                out[2 * i] = static_cast<std::uint8_t>(samples[i] & 0xFF);  // little-endian
                out[2 * i + 1] = static_cast<std::uint8_t>(samples[i] >> 8);
            } else {
                out[i] = static_cast<std::uint8_t>(samples[i]);
            }
        }
    }
    return image;
}

}  // namespace

HeifPicture heif_picture(const QImage& image, int bits) {
    HeifPicture picture{image.width(), image.height(), bits, image.hasAlphaChannel(), {}};
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    const unsigned top = (1u << bits) - 1;
    const int channels = picture.alpha ? 4 : 3;
    for (int y = 0; y < rgba.height(); ++y) {
        const uchar* row = rgba.constScanLine(y);
        for (int x = 0; x < rgba.width(); ++x) {
            for (int c = 0; c < channels; ++c) {
                picture.samples.push_back(static_cast<std::uint16_t>((row[4 * x + c] * top + 127) / 255));
            }
        }
    }
    return picture;
}

QByteArray encode_heif(const HeifPicture& picture, const HeifEncoding& encoding) {
    const HeifPtr<heif_context> context(heif_context_alloc());
    heif_encoder* raw_encoder = nullptr;
    check(heif_context_get_encoder_for_format(
              context.get(), encoding.codec == HeifCodec::hevc ? heif_compression_HEVC : heif_compression_AV1,
              &raw_encoder),
          "no encoder");
    const HeifPtr<heif_encoder> encoder(raw_encoder);
    if (encoding.lossless) {
        check(heif_encoder_set_lossless(encoder.get(), 1), "lossless");
        check(heif_encoder_set_parameter_string(encoder.get(), "chroma", "444"), "chroma");
    } else {
        check(heif_encoder_set_lossy_quality(encoder.get(), encoding.quality), "quality");
        // Debian 12's AV1 encoder aborts on 10- and 12-bit 4:2:0 and 4:4:4;
        // 4:2:2 works.
        if (encoding.codec == HeifCodec::av1 && picture.bits > 8) {
            check(heif_encoder_set_parameter_string(encoder.get(), "chroma", "422"), "chroma");
        }
    }

    const HeifPtr<heif_image> image = libheif_image(picture);
    const HeifPtr<heif_image> thumbnail_image =
        encoding.thumbnail_picture ? libheif_image(*encoding.thumbnail_picture) : nullptr;

    const HeifPtr<heif_encoding_options> options(heif_encoding_options_alloc());
    options->image_orientation = static_cast<heif_orientation>(encoding.orientation);
    heif_image_handle* raw_handle = nullptr;
    check(heif_context_encode_image(context.get(), image.get(), encoder.get(), options.get(), &raw_handle),
          "encode");
    const HeifPtr<heif_image_handle> handle(raw_handle);
    if (encoding.thumbnail_side > 0) {
        heif_image_handle* raw_thumbnail = nullptr;
        check(heif_context_encode_thumbnail(context.get(), thumbnail_image ? thumbnail_image.get() : image.get(),
                                            handle.get(), encoder.get(), options.get(),
                                            encoding.thumbnail_side, &raw_thumbnail),
              "thumbnail");
        const HeifPtr<heif_image_handle> thumbnail(raw_thumbnail);
    }
    if (!encoding.exif.isEmpty()) {
        check(heif_context_add_exif_metadata(context.get(), handle.get(), encoding.exif.constData(),
                                             static_cast<int>(encoding.exif.size())),
              "Exif");
    }
    QByteArray bytes;
    heif_writer writer{1, append_bytes};
    check(heif_context_write(context.get(), &writer, &bytes), "write");
    return bytes;
}

}  // namespace vistaloom::test_support
