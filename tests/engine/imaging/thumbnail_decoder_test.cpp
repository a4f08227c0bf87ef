// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <string>

#include <vistaloom/engine_error.h>
#include "image_decoder.h"
#include "lanczos_resample.h"
#include "support/pattern_frames.h"
#include "support/test_images.h"
#include "thumbnail_decoder.h"

namespace vistaloom {
namespace {

using test_support::ImageFiles;

TEST(ThumbnailSize, FitsTheBoundsKeepingTheShape) {
    struct Case { PixelSize source, bounds, expected; };
    const Case cases[] = {
        {{400, 200}, {64, 64}, {64, 32}},
        {{200, 400}, {64, 64}, {32, 64}},
        {{4000, 3000}, {64, 64}, {64, 48}},
        {{1000, 333}, {64, 64}, {64, 21}},  // sides truncated
        {{50, 40}, {64, 64}, {50, 40}},     // never enlarged
        {{64, 64}, {64, 64}, {64, 64}},
        {{5000, 1}, {64, 64}, {64, 1}},     // never below one pixel
        {{1, 5000}, {64, 64}, {1, 64}},
        {{16320, 12240}, {100, 50}, {66, 50}},
    };
    for (const Case& c : cases) {
        const PixelSize size = thumbnail_size(c.source, c.bounds);
        EXPECT_EQ(size.width, c.expected.width) << c.source.width << "x" << c.source.height;
        EXPECT_EQ(size.height, c.expected.height) << c.source.width << "x" << c.source.height;
    }
}

// A large photo's thumbnail comes from a reduced decode yet looks like the
// whole picture shrunk.
TEST(DecodeThumbnail, LargePhotoLooksLikeTheWholePictureShrunk) {
    ImageFiles files;
    const std::string path = files.save(test_support::photo_like_qimage(1600, 1200), "photo.jpg", "jpeg", 90);
    const RgbImage thumbnail = decode_thumbnail(path, 64, 64);
    ASSERT_EQ(thumbnail.width(), 64);
    ASSERT_EQ(thumbnail.height(), 48);
    const RgbImage expected = resample_lanczos(decode_image(path).view(), 64, 48);
    EXPECT_LT(test_support::pixel_difference(thumbnail.bytes(), expected.bytes()).mean, 1.0);
}

TEST(DecodeThumbnail, FailsLikeDecodingWithTheFileNamed) {
    ImageFiles files;
    const std::string path = files.write("broken.jpg", "not a picture");
    try {
        decode_thumbnail(path, 64, 64);
        ADD_FAILURE() << "should fail";
    } catch (const EngineError& error) {
        EXPECT_EQ(std::string(error.what()).rfind(path + ": not an image file", 0), 0u) << error.what();
    }
}

}  // namespace
}  // namespace vistaloom
