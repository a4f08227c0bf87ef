// SPDX-License-Identifier: GPL-2.0-or-later
// A HEIC picture reduced from its planes while it is decoded (a grid tile
// by tile) gives what libheif's whole picture reduced alike gives, the
// right way up, and only where it is asked for and a reduction divides
// the picture.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>

#include <vistaloom/engine_error.h>
#include "image_decoder.h"
#include "support/engine_failure.h"
#include "support/heif_files.h"
#include "support/test_images.h"

namespace vistaloom {
namespace {

using namespace test_support;

// The means of `picture`'s `factor` × `factor` squares, rounded.
RgbImage box_reduced(const RgbImage& picture, int factor) {
    RgbImage reduced(picture.width() / factor, picture.height() / factor);
    for (int y = 0; y < reduced.height(); ++y) {
        for (int x = 0; x < reduced.width(); ++x) {
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int dy = 0; dy < factor; ++dy) {
                    for (int dx = 0; dx < factor; ++dx) sum += picture.row(y * factor + dy)[3 * (x * factor + dx) + c];
                }
                reduced.row(y)[3 * x + c] = static_cast<std::uint8_t>((sum + factor * factor / 2) / (factor * factor));
            }
        }
    }
    return reduced;
}

struct Difference {
    double mean = 0;
    int most = 0;
};

Difference difference(const RgbImage& a, const RgbImage& b) {
    Difference d;
    for (int y = 0; y < a.height(); ++y) {
        for (int i = 0; i < 3 * a.width(); ++i) {
            const int level = std::abs(a.row(y)[i] - b.row(y)[i]);
            d.mean += level;
            d.most = std::max(d.most, level);
        }
    }
    d.mean /= 3.0 * a.width() * a.height();
    return d;
}

SizeNeed needing(PixelSize size) {
    return [=](PixelSize) { return size; };
}

struct PlanarCase {
    const char* name;
    int width, height;  // stored
    int bits;
    int orientation;  // written as irot/imir
    int grid_tile;    // 0: one coded picture
    PixelSize need;   // shown, at margin 1
    int factor;       // the reduction that keeps the need
    int colour_matrix = -1;
    bool full_range = true;
    bool colour_on_grid = false;
    int threads = 1;  // the decoder's own
};

void PrintTo(const PlanarCase& c, std::ostream* os) { *os << c.name; }

class PlanarReduction : public testing::TestWithParam<PlanarCase> {};

TEST_P(PlanarReduction, MatchesTheWholePictureReducedAlike) {
    const PlanarCase& c = GetParam();
    HeifEncoding encoding;
    encoding.orientation = c.orientation;
    encoding.grid_tile = c.grid_tile;
    encoding.colour_matrix = c.colour_matrix;
    encoding.colour_full_range = c.full_range;
    encoding.colour_on_grid = c.colour_on_grid;
    const ImageFiles files;
    const std::string path = files.write(QString(c.name) + ".heic",
                                         encode_heif(heif_picture(smooth_asymmetric_picture(c.width, c.height), c.bits), encoding));
    const bool turned = c.orientation >= 5;
    const PixelSize shown = turned ? PixelSize{c.height, c.width} : PixelSize{c.width, c.height};

    const QByteArray bytes = file_bytes(path);
    const DecodedImage reduced =
        ImageFile(path, std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())))
            .decode(needing(c.need), 1, HeifReduction::planar, c.threads);
    EXPECT_EQ(reduced.full.width, shown.width);
    EXPECT_EQ(reduced.full.height, shown.height);
    ASSERT_EQ(reduced.pixels.width(), shown.width / c.factor);
    ASSERT_EQ(reduced.pixels.height(), shown.height / c.factor);
    // A wrong matrix or range costs 7 to 12 levels on average, a wrong turn
    // or tile's place a hundred; rounding the means and deeper samples, a
    // fraction, never more than 2.
    const Difference d = difference(reduced.pixels, box_reduced(decode_image(path), c.factor));
    EXPECT_LT(d.mean, 0.5);
    EXPECT_LE(d.most, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PlanarReduction,
    testing::Values(
        // 160 × 96 in 64-pixel tiles: 3 × 2, the last column and row cut.
        PlanarCase{"grid", 160, 96, 8, 1, 64, {40, 24}, 4},
        PlanarCase{"grid_ten_bit", 160, 96, 10, 1, 64, {40, 24}, 4},
        PlanarCase{"grid_turned", 160, 96, 8, 6, 64, {24, 40}, 4},
        // libheif mirrors only 8-bit pictures.
        PlanarCase{"grid_mirrored_and_turned", 160, 96, 8, 7, 64, {12, 20}, 8},
        PlanarCase{"grid_transposed", 160, 96, 8, 5, 64, {24, 40}, 4},
        PlanarCase{"grid_flipped", 160, 96, 8, 4, 64, {20, 12}, 8},
        PlanarCase{"grid_mirrored", 160, 96, 8, 2, 64, {80, 48}, 2},
        PlanarCase{"single", 160, 96, 8, 1, 0, {20, 12}, 8},
        PlanarCase{"single_ten_bit", 160, 96, 10, 1, 0, {40, 24}, 4},
        // Its six rows of blocks decoded on four threads.
        PlanarCase{"single_on_four_threads", 640, 384, 8, 1, 0, {80, 48}, 8, -1, true, false, 4},
        // The tiles' colour boxes name BT.709 and BT.601 of limited range,
        // and BT.2020: each tile's colours are made by them.
        PlanarCase{"tiles_coded_bt709_limited", 160, 96, 8, 1, 64, {40, 24}, 4, 1, false},
        PlanarCase{"tiles_coded_bt601_limited", 160, 96, 10, 1, 64, {40, 24}, 4, 6, false},
        PlanarCase{"tiles_coded_bt2020", 160, 96, 10, 1, 64, {40, 24}, 4, 9, true},
        // The grid's own names BT.709: libheif makes the tiles' colours by
        // the tiles' coding all the same.
        PlanarCase{"grid_coded_bt709", 160, 96, 8, 1, 64, {40, 24}, 4, 1, true, true}),
    [](const testing::TestParamInfo<PlanarCase>& info) { return std::string(info.param.name); });

// A 384 × 256 grid of a red picture holding a 96 × 64 thumbnail of a blue one.
QByteArray red_grid_with_blue_thumbnail(const HeifPicture& blue) {
    QImage red(384, 256, QImage::Format_RGB32);
    red.fill(qRgb(220, 40, 20));
    HeifEncoding encoding;
    encoding.grid_tile = 64;
    encoding.thumbnail_side = 96;
    encoding.thumbnail_picture = &blue;
    return encode_heif(heif_picture(red), encoding);
}

bool reddish(const RgbImage& picture) {
    const std::uint8_t* centre = picture.row(picture.height() / 2) + 3 * (picture.width() / 2);
    return centre[0] > 150 && centre[2] < 80;
}

// Which way a reduced decode goes: the picture's planes only when asked
// for, after a thumbnail that serves, and where a reduction of at least 2
// divides the picture as libheif shows it; otherwise the whole picture.
TEST(PlanarReduction, TakenOnlyWhereAskedForAndAReductionDividesThePicture) {
    QImage blue_image(384, 256, QImage::Format_RGB32);
    blue_image.fill(qRgb(20, 40, 220));
    const HeifPicture blue = heif_picture(blue_image);
    const HeifPicture picture = heif_picture(smooth_asymmetric_picture(192, 128));
    HeifEncoding grid;
    grid.grid_tile = 64;
    HeifEncoding turned;  // libheif writes its size after its turn, and shows it unturned
    turned.orientation = 6;
    struct Case {
        const char* name;
        QByteArray file;
        PixelSize need;
        HeifReduction reduction;
        PixelSize decoded;
        std::optional<bool> red = {};  // the red primary, or the blue thumbnail
    };
    const Case cases[] = {
        {"a grid reduced by 2", encode_heif(picture, grid), {96, 64}, HeifReduction::planar, {96, 64}},
        {"a grid reduced by 4", encode_heif(picture, grid), {48, 32}, HeifReduction::planar, {48, 32}},
        {"a need just past half", encode_heif(picture, grid), {97, 64}, HeifReduction::planar, {192, 128}},
        {"the video's decodes", encode_heif(picture, grid), {48, 32}, HeifReduction::thumbnail, {192, 128}},
        {"no power of two dividing 180 × 120 beyond 4",
         encode_heif(heif_picture(smooth_asymmetric_picture(180, 120)), grid), {20, 15}, HeifReduction::planar, {45, 30}},
        {"a thumbnail first", red_grid_with_blue_thumbnail(blue), {48, 32}, HeifReduction::planar, {96, 64}, false},
        {"the planes where the thumbnail is too small", red_grid_with_blue_thumbnail(blue), {120, 80},
         HeifReduction::planar, {192, 128}, true},
        {"an AVIF picture", encode_heif(picture, {.codec = HeifCodec::av1}), {48, 32}, HeifReduction::planar, {192, 128}},
        {"one libheif turned", encode_heif(heif_picture(smooth_asymmetric_picture(128, 192)), turned), {48, 32},
         HeifReduction::planar, {192, 128}},
    };
    const ImageFiles files;
    for (const Case& c : cases) {
        const std::string path = files.write(QString(c.name) + ".heic", c.file);
        const DecodedImage decoded = decode_image(path, needing(c.need), 1, c.reduction);
        EXPECT_EQ(decoded.pixels.width(), c.decoded.width) << c.name;
        EXPECT_EQ(decoded.pixels.height(), c.decoded.height) << c.name;
        if (c.red) {
            EXPECT_EQ(reddish(decoded.pixels), *c.red) << c.name;
        }
    }
}

// `file` with the coded data of every tile after the first replaced by
// `fill`: the boxes stay whole.
QByteArray spoiled_tiles(QByteArray file, char fill) {
    const qsizetype data = file.indexOf("mdat") + 4;
    for (qsizetype i = data + (file.size() - data) / 4; i < file.size(); ++i) file[i] = fill;
    return file;
}

TEST(PlanarReduction, DamagedTilesFailNamingTheFileAndTheKind) {
    HeifEncoding encoding;
    encoding.grid_tile = 64;
    const QByteArray file = encode_heif(heif_picture(smooth_asymmetric_picture(192, 128)), encoding);
    const ImageFiles files;
    const std::string intact = files.write("intact.heic", file);
    EXPECT_EQ(decode_image(intact, needing({48, 32}), 1, HeifReduction::planar).pixels.width(), 48);
    for (const char fill : {'\0', '\xFF'}) {
        const std::string path = files.write("damaged.heic", spoiled_tiles(file, fill));
        const auto failure = engine_failure([&] { decode_image(path, needing({48, 32}), 1, HeifReduction::planar); });
        ASSERT_TRUE(failure) << int(fill);
        EXPECT_EQ(std::string(failure->what()).rfind(path + ": ", 0), 0u) << failure->what();
        EXPECT_EQ(failure->kind(), ErrorKind::image_undecodable) << failure->what();
    }
}

}  // namespace
}  // namespace vistaloom
