// SPDX-License-Identifier: GPL-2.0-or-later
// The one list of image file types: every extension it names is read by
// the decoder, names are matched by it alone, and the desktop entry offers
// the same media types.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QString>

#include <set>
#include <string>
#include <string_view>

#include <vistaloom/clip_types.h>
#include <vistaloom/image_types.h>
#include <vistaloom/project_file.h>
#include "image_decoder.h"
#include "support/heif_files.h"
#include "support/test_images.h"

namespace vistaloom {
namespace {

using test_support::encode_heif;
using test_support::heif_picture;
using test_support::HeifCodec;
using test_support::HeifEncoding;
using test_support::ImageFiles;

// A small picture in `format`, whatever the file is called.
QByteArray picture_bytes(std::string_view format) {
    QImage image(16, 10, QImage::Format_RGB888);
    image.fill(QColor(200, 40, 90));
    if (format == "HEIC" || format == "AVIF") {
        HeifEncoding encoding;
        encoding.codec = format == "HEIC" ? HeifCodec::hevc : HeifCodec::av1;
        return encode_heif(heif_picture(image), encoding);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const QByteArray qt_format = QByteArray(format.data(), static_cast<qsizetype>(format.size())).toLower();
    EXPECT_TRUE(image.save(&buffer, qt_format.constData())) << format;
    return bytes;
}

TEST(ImageTypes, EveryListedExtensionNamesAFileTheDecoderReads) {
    ImageFiles files;
    for (const ImageFormat& format : IMAGE_FORMATS) {
        const QByteArray bytes = picture_bytes(format.name);
        for (const std::string_view extension : format.extensions) {
            if (extension.empty()) continue;
            const std::string path =
                files.write(QString::fromLatin1("picture.") + QString::fromLatin1(extension), bytes);
            EXPECT_TRUE(has_image_extension(path)) << path;
            const RgbImage decoded = decode_image(path);
            EXPECT_EQ(decoded.width(), 16) << path;
            EXPECT_EQ(decoded.height(), 10) << path;
        }
    }
}

TEST(ImageTypes, NamesAreMatchedByTheirLastExtensionInAnyCase) {
    const struct {
        std::string_view path;
        bool image;
    } cases[] = {
        {"a.png", true},         {"/photos/IMG_0001.JPG", true}, {"scan.Tif", true},
        {"phone.heif", true},    {"x/y/z.AvIf", true},           {"a.jpe", false},
        {"a.png.txt", false},    {"png", false},                 {"/photos.png/readme", false},
        {"ends.with.dot.", false}, {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(has_image_extension(c.path), c.image) << c.path;
}

TEST(ImageTypes, FormatNamesReadAsASentence) {
    EXPECT_EQ(image_format_names(", ", " or "), "PNG, JPEG, BMP, WebP, TIFF, HEIC or AVIF");
}

TEST(ImageTypes, DesktopEntryOpensExactlyTheListedTypes) {
    QFile entry(QStringLiteral(VISTALOOM_DESKTOP_ENTRY));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly | QIODevice::Text));
    std::set<std::string> offered;
    while (!entry.atEnd()) {
        const QString line = QString::fromUtf8(entry.readLine()).trimmed();
        if (!line.startsWith(QStringLiteral("MimeType="))) continue;
        for (const QString& type : line.mid(9).split(u';', Qt::SkipEmptyParts))
            offered.insert(type.toStdString());
    }
    std::set<std::string> listed;
    const auto list = [&](const auto& formats) {
        for (const ImageFormat& format : formats)
            for (const std::string_view type : format.mime_types)
                if (!type.empty()) listed.emplace(type);
    };
    list(IMAGE_FORMATS);
    list(CLIP_FORMATS);
    listed.emplace(PROJECT_MIME_TYPE);
    EXPECT_EQ(offered, listed);
}

}  // namespace
}  // namespace vistaloom
