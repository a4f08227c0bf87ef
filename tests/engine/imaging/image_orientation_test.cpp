// SPDX-License-Identifier: GPL-2.0-or-later
// Pictures carrying an orientation tag are used the way they are meant to be
// seen: in the fitted frame (video, preview, still) and in thumbnails.
#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include <algorithm>
#include <string>

#include "support/pattern_frames.h"
#include "support/test_images.h"
#include "thumbnail_decoder.h"
#include <vistaloom/video_engine.h>

namespace vistaloom {
namespace {

using test_support::file_bytes;
using test_support::ImageFiles;
using test_support::same_pixels;
using test_support::shown_upright;

// Each tagged file must give exactly what the upright picture, saved as a
// plain file, gives: in both fitting modes and as a thumbnail.
void expect_same_as_upright(const std::string& tagged, const std::string& upright, const std::string& label) {
    const VideoEngine engine(90, 160);  // a small canvas keeps this quick
    for (const char* mode : {"fit", "fill"}) {
        EXPECT_TRUE(same_pixels(engine.process_image(tagged, mode)->view(), engine.process_image(upright, mode)->view()))
            << label << ", " << mode;
    }
    EXPECT_TRUE(same_pixels(decode_thumbnail(tagged, 16, 16).view(), decode_thumbnail(upright, 16, 16).view()))
        << label << ", thumbnail";
}

TEST(Orientation, EveryJpegTagIsAppliedBeforeFitting) {
    ImageFiles files;
    // Not symmetric under any turn or mirror: gradients across and down, a
    // box in the upper middle.
    const QByteArray stored_jpeg =
        file_bytes(files.save(test_support::photo_like_qimage(48, 30), "stored.jpg", "jpeg", 95));
    // The stored grid exactly as the JPEG decoder gives it.
    const QImage stored = QImage::fromData(stored_jpeg, "jpeg");
    ASSERT_FALSE(stored.isNull());

    for (int tag = 1; tag <= 8; ++tag) {
        const bool little_endian = tag % 2 == 0;  // both byte orders cameras write
        const std::string tagged = files.write(QString("tag%1.jpg").arg(tag),
                                               test_support::with_orientation_tag(stored_jpeg, tag, little_endian));
        const QImage upright_picture = shown_upright(stored, tag);
        ASSERT_EQ(upright_picture.size(), tag >= 5 ? QSize(30, 48) : QSize(48, 30)) << tag;
        const std::string upright = files.save(upright_picture, QString("upright%1.png").arg(tag));
        expect_same_as_upright(tagged, upright, "tag " + std::to_string(tag));
    }
}

TEST(Orientation, TiffOrientationTagIsAppliedToo) {
    ImageFiles files;
    const QImage stored = test_support::photo_like_qimage(48, 30);
    const std::string tagged = files.path("turned.tiff");
    QImageWriter writer(QString::fromStdString(tagged), "tiff");
    writer.setTransformation(QImageIOHandler::TransformationRotate90);
    ASSERT_TRUE(writer.write(stored));
    QImageReader check(QString::fromStdString(tagged));
    ASSERT_EQ(check.transformation(), QImageIOHandler::TransformationRotate90)
        << "the fixture should carry the tag, not turned pixels";

    const std::string upright = files.save(shown_upright(stored, 6), "upright.png");
    expect_same_as_upright(tagged, upright, "TIFF tag 6");
}

}  // namespace
}  // namespace vistaloom
