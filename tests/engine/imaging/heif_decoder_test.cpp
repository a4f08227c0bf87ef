// SPDX-License-Identifier: GPL-2.0-or-later
// HEIC and AVIF files, made here with libheif's own encoders, decode through
// the same entry as every other image.
#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <vistaloom/engine_error.h>
#include "heif_decoder.h"
#include "image_decoder.h"
#include "support/engine_failure.h"
#include "support/heif_files.h"
#include "support/test_images.h"
#include "thumbnail_decoder.h"

namespace vistaloom {
namespace {

using test_support::encode_heif;
using test_support::HeifCodec;
using test_support::HeifEncoding;
using test_support::heif_picture;
using test_support::ImageFiles;
using test_support::mean_difference;
using test_support::shown_upright;
using test_support::smooth_asymmetric_picture;

struct HeifCase {
    const char* name;
    HeifCodec codec;
    int bits;
    int orientation;  // written as irot/imir
    int width, height;
    bool alpha;
};

void PrintTo(const HeifCase& c, std::ostream* os) { *os << c.name; }

class HeifFiles : public testing::TestWithParam<HeifCase> {};

// The picture comes out as shown: right size, right way up, right colours
// (within what lossy coding changes), also as a thumbnail.
TEST_P(HeifFiles, DecodeToTheUprightPicture) {
    const HeifCase& c = GetParam();
    ImageFiles files;
    QImage stored = smooth_asymmetric_picture(c.width, c.height);
    if (c.alpha) {
        // The right half fully transparent, its colours still stored.
        stored = stored.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < c.height; ++y) {
            for (int x = c.width / 2; x < c.width; ++x) stored.setPixel(x, y, stored.pixel(x, y) & 0x00FFFFFF);
        }
    }
    const std::string path =
        files.write(c.name, encode_heif(heif_picture(stored, c.bits), {.codec = c.codec, .orientation = c.orientation}));
    const QImage upright = shown_upright(stored, c.orientation);

    const RgbImage decoded = decode_image(path);
    ASSERT_EQ(decoded.width(), upright.width());
    ASSERT_EQ(decoded.height(), upright.height());
    // Lossy coding of the block's edges costs a few levels; a wrong turn or
    // mirror, or samples read at the wrong depth, costs tens.
    EXPECT_LT(mean_difference(decoded, upright), 8.0);

    const RgbImage thumbnail = decode_thumbnail(path, 10, 10);
    EXPECT_EQ(thumbnail.width(), upright.width() > upright.height() ? 10 : 6);
    EXPECT_EQ(thumbnail.height(), upright.width() > upright.height() ? 6 : 10);
}

INSTANTIATE_TEST_SUITE_P(
    Table, HeifFiles,
    testing::Values(HeifCase{"portrait.heic", HeifCodec::hevc, 8, 1, 30, 50, false},
                    HeifCase{"landscape.avif", HeifCodec::av1, 8, 1, 50, 30, false},
                    HeifCase{"turned.heic", HeifCodec::hevc, 8, 6, 50, 30, false},
                    HeifCase{"turned_back.avif", HeifCodec::av1, 8, 8, 50, 30, false},
                    HeifCase{"mirrored_and_turned.heic", HeifCodec::hevc, 8, 7, 50, 30, false},
                    HeifCase{"flipped.avif", HeifCodec::av1, 8, 4, 30, 50, false},
                    HeifCase{"ten_bit.heic", HeifCodec::hevc, 10, 1, 30, 50, false},
                    HeifCase{"ten_bit_turned.avif", HeifCodec::av1, 10, 6, 50, 30, false},
                    HeifCase{"twelve_bit.heic", HeifCodec::hevc, 12, 1, 50, 30, false},
                    HeifCase{"transparent.heic", HeifCodec::hevc, 8, 1, 50, 30, true},
                    HeifCase{"transparent.avif", HeifCodec::av1, 8, 1, 50, 30, true}),
    [](const testing::TestParamInfo<HeifCase>& info) {
        std::string name = info.param.name;
        name[name.find('.')] = '_';
        return name;
    });

TEST(HeifDecoder, DeepSamplesAreRoundedToTheNearestLevel) {
    // Grey bands, losslessly coded, whose nearest 8-bit level differs from
    // their top 8 bits (3 → 1, not 0; 1020 → 254, not 255).
    struct Band { std::uint16_t sample; std::uint8_t level; };
    const std::vector<Band> bands = {{0, 0}, {3, 1}, {7, 2}, {203, 51}, {303, 76}, {1020, 254}, {1023, 255}};
    constexpr int kBandWidth = 8, kHeight = 8;
    test_support::HeifPicture picture{kBandWidth * static_cast<int>(bands.size()), kHeight, 10, false, {}};
    for (int y = 0; y < kHeight; ++y) {
        for (const Band& band : bands) picture.samples.insert(picture.samples.end(), 3 * kBandWidth, band.sample);
    }
    ImageFiles files;
    const std::string path = files.write("grey.heic", encode_heif(picture, {.lossless = true}));

    const RgbImage decoded = decode_image(path);
    for (std::size_t b = 0; b < bands.size(); ++b) {
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kBandWidth; ++x) {
                const std::uint8_t* pixel = decoded.row(y) + 3 * (b * kBandWidth + x);
                ASSERT_EQ(pixel[0], bands[b].level) << "sample " << bands[b].sample << " at " << x << "," << y;
                ASSERT_EQ(pixel[1], bands[b].level);
                ASSERT_EQ(pixel[2], bands[b].level);
            }
        }
    }
}

// `file` with every byte after its media data box's name replaced by `fill`.
QByteArray spoiled_data(QByteArray file, char fill) {
    const qsizetype at = file.indexOf("mdat");
    for (qsizetype i = at + 4; i < file.size(); ++i) file[i] = fill;
    return file;
}

// `file` with the image size in its ispe box set to width × height.
QByteArray claimed_size(QByteArray file, std::uint32_t width, std::uint32_t height) {
    const qsizetype at = file.indexOf("ispe") + 8;  // after the name, version and flags
    for (int i = 0; i < 4; ++i) {
        file[at + i] = char(width >> (24 - 8 * i));
        file[at + 4 + i] = char(height >> (24 - 8 * i));
    }
    return file;
}

TEST(HeifDecoder, DamagedFilesFailNamingTheFileTheReasonAndTheKind) {
    using enum ErrorKind;
    ImageFiles files;
    struct Case { const char* name; QByteArray bytes; const char* reason; ErrorKind kind; };
    for (const char* suffix : {".heic", ".avif"}) {
        const HeifCodec codec = std::strcmp(suffix, ".heic") == 0 ? HeifCodec::hevc : HeifCodec::av1;
        // 64 × 64 is coded as one image: one ispe box holds its size.
        const QByteArray whole = encode_heif(heif_picture(smooth_asymmetric_picture(64, 64)), {.codec = codec});
        const std::vector<Case> cases = {
            {"cut_in_the_data", whole.left(whole.size() * 9 / 10), "damaged or incomplete", image_undecodable},
            {"cut_in_the_header", whole.left(whole.size() / 4), "damaged or incomplete", image_undecodable},
            {"junk_data", spoiled_data(whole, '\xFF'), "cannot be decoded", image_undecodable},
            {"zeroed_data", spoiled_data(whole, '\0'), "cannot be decoded", image_undecodable},
            // 20000 × 20000 is 400 megapixels: refused before any decoding.
            {"huge", claimed_size(whole, 20000, 20000), "too large (20000 × 20000 pixels", image_too_large},
            // A picture of another size than announced is refused: the
            // limit was checked against the announced size.
            {"larger_than_announced", claimed_size(whole, 16, 12), "damaged (its picture is 64 × 64",
             image_undecodable},
        };
        for (const Case& c : cases) {
            const std::string path = files.write(QString(c.name) + suffix, c.bytes);
            const auto failure = test_support::engine_failure([&] { decode_image(path); });
            ASSERT_TRUE(failure) << path;
            const std::string message = failure->what();
            EXPECT_EQ(message.rfind(path + ": ", 0), 0u) << path << ": " << message;
            EXPECT_NE(message.find(c.reason), std::string::npos) << path << ": " << message;
            EXPECT_EQ(failure->kind(), c.kind) << path << ": " << message;
        }
    }
}

TEST(HeifDecoder, AGridFarBeyondItsAnnouncedSizeIsRefusedBeforeItsCanvasIsMade) {
    // Found by fuzzing: 966 bytes announcing 16 × 12 whose grid describes a
    // 25701 × 26209 canvas, which used to be filled (12 GB) before the sizes
    // could be compared.
    const std::string path =
        std::string(VISTALOOM_FUZZ_REGRESSIONS) + "/image_fit/grid-canvas-far-beyond-announced-size.heic";
    const auto failure = test_support::engine_failure([&] { decode_image(path); });
    ASSERT_TRUE(failure);
    EXPECT_NE(std::string(failure->what()).find("Security limit exceeded: Image size 25701x26209"),
              std::string::npos)
        << failure->what();
    EXPECT_EQ(failure->kind(), ErrorKind::image_undecodable);
}

TEST(HeifDecoder, AThumbnailLargeEnoughIsDecodedUpright) {
    // Stored turned a quarter (orientation 6): the thumbnail is shown turned too.
    const QImage stored = smooth_asymmetric_picture(480, 320);
    for (const int orientation : {1, 6}) {
        const QByteArray file = encode_heif(heif_picture(stored), {HeifCodec::hevc, orientation, false, 90, {}, 120});
        const std::span bytes(reinterpret_cast<const std::uint8_t*>(file.constData()), static_cast<std::size_t>(file.size()));
        const HeifImage heif("photo.heic", bytes);
        const std::optional<RgbImage> thumbnail = heif.decode_thumbnail(100);
        ASSERT_TRUE(thumbnail) << orientation;
        EXPECT_EQ(thumbnail->width(), orientation == 6 ? 80 : 120);
        EXPECT_EQ(thumbnail->height(), orientation == 6 ? 120 : 80);
        EXPECT_LT(mean_difference(*thumbnail, shown_upright(stored, orientation).scaled(thumbnail->width(), thumbnail->height(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)), 6.0);
        EXPECT_FALSE(heif.decode_thumbnail(121)) << "smaller than asked for";
    }
    const QByteArray bare = encode_heif(heif_picture(stored));
    EXPECT_FALSE(HeifImage("bare.heic", std::span(reinterpret_cast<const std::uint8_t*>(bare.constData()),
                                                   static_cast<std::size_t>(bare.size())))
                     .decode_thumbnail(1));
}

}  // namespace
}  // namespace vistaloom
