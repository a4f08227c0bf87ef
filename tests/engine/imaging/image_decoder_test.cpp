// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include <cstdint>
#include <string>
#include <vector>

#include <vistaloom/engine_error.h>
#include "image_decoder.h"
#include "support/engine_failure.h"
#include "support/test_images.h"

namespace vistaloom {
namespace {

using test_support::decode_error;
using test_support::engine_failure;
using test_support::ImageFiles;

std::vector<std::uint8_t> pixel_at(const RgbImage& image, int x, int y) {
    return {image.row(y) + 3 * x, image.row(y) + 3 * x + 3};
}

// A little-endian, uncompressed RGB TIFF holding one 2 × 1 page per colour.
QByteArray multi_page_tiff(const std::vector<QRgb>& pages) {
    QByteArray out;
    auto u16 = [&](int v) { out.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); };
    auto u32 = [&](std::uint32_t v) { u16(v & 0xFFFF); u16(v >> 16); };
    constexpr int kEntries = 10, kIfdSize = 2 + kEntries * 12 + 4, kWidth = 2, kHeight = 1;
    constexpr int kPageSize = kIfdSize + 6 + kWidth * kHeight * 3;
    out.append("II");
    u16(42);
    u32(8);
    for (std::size_t p = 0; p < pages.size(); ++p) {
        const std::uint32_t ifd = 8 + static_cast<std::uint32_t>(p) * kPageSize;
        const std::uint32_t bits = ifd + kIfdSize, data = bits + 6;
        auto entry = [&](int tag, int type, std::uint32_t value) { u16(tag); u16(type); u32(1); u32(value); };
        u16(kEntries);
        entry(256, 3, kWidth);
        entry(257, 3, kHeight);
        u16(258); u16(3); u32(3); u32(bits);  // bits per sample: 8, 8, 8
        entry(259, 3, 1);                      // no compression
        entry(262, 3, 2);                      // RGB
        entry(273, 4, data);
        entry(277, 3, 3);
        entry(278, 3, kHeight);
        entry(279, 4, kWidth * kHeight * 3);
        entry(284, 3, 1);                      // interleaved
        u32(p + 1 < pages.size() ? ifd + kPageSize : 0);
        u16(8); u16(8); u16(8);
        for (int x = 0; x < kWidth; ++x) {
            out.append(char(qRed(pages[p]))).append(char(qGreen(pages[p]))).append(char(qBlue(pages[p])));
        }
    }
    return out;
}

TEST(DecodeImage, ExpandsEveryStoredPixelFormatToEightBitRgb) {
    ImageFiles files;
    struct Case { const char* name; QImage image; const char* format; std::vector<std::uint8_t> expected; };

    QImage grey(3, 2, QImage::Format_Grayscale8);
    grey.fill(0);
    grey.setPixel(1, 1, qRgb(77, 77, 77));

    QImage palette(3, 2, QImage::Format_Indexed8);
    palette.setColorTable({qRgb(0, 0, 0), qRgb(12, 200, 99)});
    palette.fill(0);
    palette.setPixel(1, 1, 1);

    QImage deep(3, 2, QImage::Format_RGBX64);
    deep.fill(Qt::black);
    deep.setPixelColor(1, 1, QColor::fromRgba64(0x4000, 0x8080, 0xFFFF));

    QImage transparent(3, 2, QImage::Format_ARGB32);
    transparent.fill(qRgba(0, 0, 0, 255));
    transparent.setPixel(1, 1, qRgba(200, 100, 50, 0));  // invisible, yet colour stored

    QImage half_transparent(3, 2, QImage::Format_ARGB32);
    half_transparent.fill(qRgba(0, 0, 0, 255));
    half_transparent.setPixel(1, 1, qRgba(240, 30, 60, 128));

    const std::vector<Case> cases = {
        {"grey.png", grey, "png", {77, 77, 77}},
        {"palette.png", palette, "png", {12, 200, 99}},
        {"deep.png", deep, "png", {0x40, 0x80, 0xFF}},
        {"transparent.png", transparent, "png", {200, 100, 50}},
        {"half_transparent.png", half_transparent, "png", {240, 30, 60}},
        // The WebP encoder itself clears invisible pixels, so only half-transparent there.
        {"half_transparent.webp", half_transparent, "webp", {240, 30, 60}},
        {"picture.bmp", palette.convertToFormat(QImage::Format_RGB32), "bmp", {12, 200, 99}},
        {"picture.tiff", palette.convertToFormat(QImage::Format_RGB32), "tiff", {12, 200, 99}},
    };
    for (const Case& c : cases) {
        QImageWriter writer(QString::fromStdString(files.path(c.name)), c.format);
        if (QByteArray(c.format) == "webp") writer.setQuality(100);  // lossless
        ASSERT_TRUE(writer.write(c.image)) << c.name;
        const RgbImage decoded = decode_image(files.path(c.name));
        ASSERT_EQ(decoded.width(), 3) << c.name;
        ASSERT_EQ(decoded.height(), 2) << c.name;
        EXPECT_EQ(pixel_at(decoded, 1, 1), c.expected) << c.name;
        EXPECT_EQ(pixel_at(decoded, 0, 0), (std::vector<std::uint8_t>{0, 0, 0})) << c.name;
    }
}

TEST(DecodeImage, UsesTheFirstImageOfAMultiImageFile) {
    ImageFiles files;
    const std::string path = files.write("pages.tiff", multi_page_tiff({qRgb(10, 20, 30), qRgb(200, 210, 220)}));
    QImageReader check(QString::fromStdString(path));
    ASSERT_EQ(check.imageCount(), 2) << "the fixture should hold two pages";
    const RgbImage decoded = decode_image(path);
    EXPECT_EQ(pixel_at(decoded, 1, 0), (std::vector<std::uint8_t>{10, 20, 30}));
}

TEST(DecodeImage, LoadsPhotosBeyondQtsDefaultAllocationLimit) {
    // 6000 × 5600 decodes to 134.4 MB of 32-bit pixels, just over Qt's
    // default of 128 MiB.
    ImageFiles files;
    QImage large(6000, 5600, QImage::Format_RGB32);
    large.fill(qRgb(128, 128, 128));  // mid-grey survives JPEG exactly
    const std::string path = files.save(large, "large.jpg", "jpeg", 50);
    const RgbImage decoded = decode_image(path);
    EXPECT_EQ(decoded.width(), 6000);
    EXPECT_EQ(decoded.height(), 5600);
    EXPECT_EQ(pixel_at(decoded, 5999, 5599), (std::vector<std::uint8_t>{128, 128, 128}));
}

struct FailureCase {
    const char* name;
    QByteArray bytes;
    const char* reason;  // expected in the message, after the file's name
    ErrorKind kind;
};

// Cuts a valid file of `format` at `fraction` of its length.
QByteArray truncated(const ImageFiles& files, const char* format, double fraction) {
    const std::string path = files.save(test_support::photo_like_qimage(64, 48),
                                        QString("whole.") + format, format, 90);
    const QByteArray whole = test_support::file_bytes(path);
    return whole.left(static_cast<int>(whole.size() * fraction));
}

// A BMP whose header claims 16000 × 16000 pixels (256 megapixels).
QByteArray oversized_bmp(const ImageFiles& files) {
    QImage tiny(2, 2, QImage::Format_RGB32);
    tiny.fill(Qt::red);
    QByteArray bytes = test_support::file_bytes(files.save(tiny, "tiny.bmp", "bmp"));
    const std::int32_t side = 16000;
    for (int offset : {18, 22}) std::memcpy(bytes.data() + offset, &side, 4);
    return bytes;
}

TEST(DecodeImage, FailuresNameTheFileTheReasonAndTheKind) {
    using enum ErrorKind;
    ImageFiles files;
    const std::vector<FailureCase> cases = {
        {"notes.jpg", "just some text, not a picture at all", "not an image file", image_unsupported},
        {"empty.png", "", "not an image file", image_unsupported},
        {"bare.heic", QByteArray("\0\0\0\x18" "ftypheic\0\0\0\0mif1heic", 24), "damaged or incomplete",
         image_undecodable},
        {"drawing.psd", QByteArray("8BPS\0\x01\0\0\0\0\0\0", 12), "unsupported image format (Photoshop)",
         image_unsupported},
        {"animation.gif", QByteArray("GIF89a\x02\0\x02\0\0\0\0", 13), "unsupported image format (GIF)",
         image_unsupported},
        {"cut.jpg", truncated(files, "jpeg", 0.6), "truncated", image_undecodable},
        {"cut_header.jpg", truncated(files, "jpeg", 0.02), "truncated", image_undecodable},
        {"cut.png", truncated(files, "png", 0.6), "truncated", image_undecodable},
        {"huge.bmp", oversized_bmp(files), "too large (16000 × 16000 pixels; at most 250 megapixels",
         image_too_large},
    };
    for (const FailureCase& c : cases) {
        const std::string path = files.write(c.name, c.bytes);
        const auto failure = engine_failure([&] { decode_image(path); });
        ASSERT_TRUE(failure) << c.name;
        const std::string message = failure->what();
        EXPECT_EQ(message.rfind(path + ": ", 0), 0u) << c.name << ": " << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << c.name << ": " << message;
        EXPECT_EQ(failure->kind(), c.kind) << c.name << ": " << message;
        EXPECT_EQ(failure->file(), path);
    }

    const std::string missing = files.path("missing.png");
    const auto gone = engine_failure([&] { decode_image(missing); });
    ASSERT_TRUE(gone);
    EXPECT_EQ(std::string(gone->what()), missing + ": the file does not exist");
    EXPECT_EQ(gone->kind(), image_missing);
    const std::string folder = files.path("");
    const auto not_a_file = engine_failure([&] { decode_image(folder); });
    ASSERT_TRUE(not_a_file);
    EXPECT_NE(std::string(not_a_file->what()).find("folder"), std::string::npos);
    EXPECT_EQ(not_a_file->kind(), image_unsupported);
    // A file that opens but cannot be read: the kernel refuses reads of
    // this process's memory at address 0.
    const auto unreadable = engine_failure([] { decode_image("/proc/self/mem"); });
    ASSERT_TRUE(unreadable);
    EXPECT_EQ(unreadable->kind(), image_unreadable) << unreadable->what();
}

TEST(DecodeImage, CompleteFilesWithUnusualLayoutsAreNotMistakenForCutOnes) {
    ImageFiles files;
    const QImage picture = test_support::photo_like_qimage(48, 32);
    QImageWriter progressive(QString::fromStdString(files.path("progressive.jpg")), "jpeg");
    progressive.setProgressiveScanWrite(true);
    ASSERT_TRUE(progressive.write(picture));
    // Cameras append data after the end marker (previews, maker notes).
    const QByteArray jpeg = test_support::file_bytes(files.save(picture, "plain.jpg", "jpeg"));
    const QByteArray png = test_support::file_bytes(files.save(picture, "plain.png", "png"));
    files.write("trailer.jpg", jpeg + QByteArray(100, '\xFF') + "trailing data");
    files.write("trailer.png", png + "trailing data");
    for (const char* name : {"progressive.jpg", "trailer.jpg", "trailer.png"}) {
        EXPECT_EQ(decode_error(files.path(name)), "") << name;
    }
}

TEST(DecodeImage, CutOffFilesOfEveryFormatFailInsteadOfShowingPartPictures) {
    ImageFiles files;
    for (const char* format : {"jpeg", "png", "bmp", "webp", "tiff"}) {
        for (double fraction : {0.3, 0.9}) {
            const std::string path = files.write(QString("cut_%1.%2").arg(fraction).arg(format),
                                                 truncated(files, format, fraction));
            EXPECT_NE(decode_error(path), "") << format << " cut at " << fraction;
        }
    }
}

}  // namespace
}  // namespace vistaloom
