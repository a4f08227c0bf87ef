// SPDX-License-Identifier: GPL-2.0-or-later
// Large JPEGs are decoded at a reduced size (JPEG's scaled IDCT) only where
// the result stays twice what the caller needs (or as many times as it
// asks), and the fitted frame made
// from such a decode stays where and what the full decode makes.
#include <gtest/gtest.h>

#include <QImage>

#include <cstring>
#include <string>

#include <functional>

#include "image_decoder.h"
#include "process_image.h"
#include "support/heif_files.h"
#include "support/pattern_frames.h"
#include "support/test_images.h"
#include "thumbnail_decoder.h"
#include <vistaloom/thumbnails.h>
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

// Whether more red than blue shows, on average.
bool reddish(ImageView picture) {
    double red = 0, blue = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            red += picture.row(y)[3 * x];
            blue += picture.row(y)[3 * x + 2];
        }
    }
    return red > blue;
}

// A HEIF file whose 320-pixel thumbnail is of a red picture and whose
// primary image is blue: every reduced decode that the thumbnail covers,
// `margin` times what it needs, takes the thumbnail (whoever asks); the
// video's decode, and any asking for more, the primary image.
TEST(ReducedDecode, AHeifThumbnailServesTheDecodesItCovers) {
    ImageFiles files;
    const auto flat = [](QRgb colour) {
        QImage image(1200, 900, QImage::Format_RGB32);
        image.fill(colour);
        return test_support::heif_picture(image);
    };
    const test_support::HeifPicture blue = flat(qRgb(20, 40, 220)), red = flat(qRgb(220, 40, 20));
    test_support::HeifEncoding encoding;
    encoding.thumbnail_side = 320;
    encoding.thumbnail_picture = &red;
    const std::string path = files.write("photo.heic", test_support::encode_heif(blue, encoding));

    const auto decoded_red = [&](PixelSize need, int margin) {
        return reddish(decode_image(path, [=](PixelSize) { return need; }, margin).pixels.view());
    };
    struct Case {
        const char* caller;
        std::function<bool()> red;
    };
    const Case thumbnail_takers[] = {
        {"a camera roll's judged decode, 320 × 240 at once",
         [&] { return decoded_red(thumbnail_size({1200, 900}, {320, 320}), 1); }},
        {"a need it covers twice", [&] { return decoded_red({160, 120}, 2); }},
        {"the window's list", [&] { return reddish(decode_thumbnail(path, 64, 64).view()); }},
        {"a player's pictures of 90 × 160, seen small",
         [&] { return reddish(fit_image(path, ResizeMode::fit, Framing::center, 90, 160, 1).frame->view()); }},
    };
    for (const Case& c : thumbnail_takers) EXPECT_TRUE(c.red()) << c.caller;
    const Case primary_takers[] = {
        {"a need just past twice", [&] { return decoded_red({161, 120}, 2); }},
        {"the whole picture", [&] { return reddish(decode_image(path).view()); }},
        // Fitted from a decode twice the canvas, as the video is.
        {"the video", [&] { return reddish(fit_image(path, ResizeMode::fit, 1080, 1920)->view()); }},
    };
    for (const Case& c : primary_takers) EXPECT_FALSE(c.red()) << c.caller;

    // A decode's cost is the thumbnail's where the thumbnail serves it.
    const QByteArray bytes = test_support::file_bytes(path);
    const ImageFile image(path, std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                          static_cast<std::size_t>(bytes.size())));
    const auto cost = [&](PixelSize need, int margin) {
        return image.decode_cost([=](PixelSize) { return need; }, margin);
    };
    EXPECT_LT(cost({160, 120}, 2) * 10, cost({161, 120}, 2));
    EXPECT_EQ(cost({161, 120}, 2), image.decode_cost({}, 2));
}

}  // namespace
}  // namespace vistaloom
