// SPDX-License-Identifier: GPL-2.0-or-later
// Large JPEGs are decoded at a reduced size (JPEG's scaled IDCT) only where
// the result stays twice what the caller needs (or as many times as it
// asks), and the fitted frame made
// from such a decode stays where and what the full decode makes.
#include <gtest/gtest.h>

#include <QImage>

#include <cstring>
#include <string>

#include "image_decoder.h"
#include "support/pattern_frames.h"
#include "support/test_images.h"
#include <vistaloom/video_engine.h>

namespace vistaloom {
namespace {

using test_support::ImageFiles;
using test_support::photo_like_qimage;

struct ReductionCase {
    const char* name;
    int width, height;  // the stored picture
    const char* format;
    int orientation;    // EXIF tag, 1 for none
    PixelSize need;
    PixelSize decoded;  // upright
    int margin = 2;     // times the need the decode must stay
};

void PrintTo(const ReductionCase& c, std::ostream* os) { *os << c.name; }

class Reduction : public testing::TestWithParam<ReductionCase> {};

TEST_P(Reduction, DecodesAtTheSmallestSizeStillTheMarginTimesTheNeed) {
    const ReductionCase& c = GetParam();
    ImageFiles files;
    std::string path = files.save(photo_like_qimage(c.width, c.height), QString(c.name) + "." + c.format,
                                  c.format, 90);
    if (c.orientation != 1) {
        path = files.write("tagged.jpg", test_support::with_orientation_tag(
                                             test_support::file_bytes(path), c.orientation));
    }
    PixelSize asked{};
    const DecodedImage decoded = decode_image(
        path,
        [&](PixelSize full) {
            asked = full;
            return c.need;
        },
        c.margin);
    const bool turned = c.orientation >= 5;
    const PixelSize upright = turned ? PixelSize{c.height, c.width} : PixelSize{c.width, c.height};
    EXPECT_EQ(decoded.full.width, upright.width);
    EXPECT_EQ(decoded.full.height, upright.height);
    if (std::strcmp(c.format, "jpeg") == 0) {  // other formats have no reduced decode to ask for
        EXPECT_EQ(asked.width, upright.width) << "the need is asked for the upright size";
        EXPECT_EQ(asked.height, upright.height);
    }
    EXPECT_EQ(decoded.pixels.width(), c.decoded.width);
    EXPECT_EQ(decoded.pixels.height(), c.decoded.height);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Reduction,
    testing::Values(
        ReductionCase{"eighth", 720, 1280, "jpeg", 1, {45, 80}, {90, 160}},
        ReductionCase{"quarter", 720, 1280, "jpeg", 1, {90, 160}, {180, 320}},
        ReductionCase{"quarter_with_room", 720, 1280, "jpeg", 1, {80, 150}, {180, 320}},
        ReductionCase{"half_when_the_height_needs_it", 720, 1280, "jpeg", 1, {45, 161}, {360, 640}},
        ReductionCase{"whole_when_half_is_too_small", 720, 1280, "jpeg", 1, {181, 320}, {720, 1280}},
        ReductionCase{"half_of_a_size_only_two_divides", 722, 1282, "jpeg", 1, {45, 80}, {361, 641}},
        ReductionCase{"whole_for_an_odd_size", 721, 1280, "jpeg", 1, {45, 80}, {721, 1280}},
        ReductionCase{"whole_for_png", 720, 1280, "png", 1, {45, 80}, {720, 1280}},
        ReductionCase{"turned_photo_judged_upright", 1280, 720, "jpeg", 6, {90, 160}, {180, 320}},
        ReductionCase{"turned_photo_needing_more_upright", 1280, 720, "jpeg", 8, {160, 90}, {360, 640}},
        // A player's pictures, seen small, ask for the need alone.
        ReductionCase{"quarter_at_once_the_need", 720, 1280, "jpeg", 1, {180, 320}, {180, 320}, 1},
        ReductionCase{"half_just_past_it", 720, 1280, "jpeg", 1, {181, 320}, {360, 640}, 1},
        ReductionCase{"whole_past_half", 720, 1280, "jpeg", 1, {361, 640}, {720, 1280}, 1}),
    [](const testing::TestParamInfo<ReductionCase>& info) { return info.param.name; });

// The same JPEG fitted from its reduced decode and from its full decode
// (saved losslessly, so nothing reduces it): the picture must stay in place
// and differ by less than a level on average.
TEST(ReducedDecode, FittedFrameMatchesTheFullDecode) {
    ImageFiles files;
    const VideoEngine engine(90, 160);
    struct Case { int width, height; };
    for (const Case c : {Case{1440, 960}, Case{960, 1440}, Case{720, 1280}}) {
        const QString name = QString("photo_%1x%2").arg(c.width).arg(c.height);
        const std::string jpeg = files.save(photo_like_qimage(c.width, c.height), name + ".jpg", "jpeg", 90);
        const RgbImage full = decode_image(jpeg);
        QImage whole(full.data(), full.width(), full.height(), full.stride(), QImage::Format_RGB888);
        const std::string png = files.save(whole, name + ".png");
        for (const char* mode : {"fit", "fill"}) {
            const auto d = test_support::pixel_difference(engine.process_image(jpeg, mode)->bytes(),
                                                         engine.process_image(png, mode)->bytes());
            // The picture's fine texture and noise here are harsher than a
            // photo's; moved by one pixel it would differ by tens of levels.
            EXPECT_LT(d.mean, 1.0) << name.toStdString() << " " << mode << ", max " << d.max;
        }
    }
}

}  // namespace
}  // namespace vistaloom
