// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include <vistaloom/engine_error.h>
#include "gaussian_blur.h"
#include "lanczos_resample.h"
#include "nearest_resize.h"
#include "support/engine_failure.h"
#include "support/test_images.h"
#include <vistaloom/video_engine.h>

namespace vistaloom {
namespace {

using test_support::engine_failure;
using test_support::ImageFiles;
using test_support::photo_like;
using test_support::photo_like_qimage;

bool same_pixels(const Frame& frame, const RgbImage& image) {
    return frame.width() == image.width() && frame.height() == image.height() &&
           std::ranges::equal(frame.bytes(), image.bytes());
}

// One row of the worked-size table. Where the input is large, a smaller
// image of exactly the same ratio stands in for it (iw / ih is then the same
// double, so every size and position derived from it is the same).
struct WorkedSize {
    const char* name;
    int width, height;         // the file's size
    int fill_width, fill_height;
    int crop_x, crop_y;
    int fit_width, fit_height;
    int paste_x, paste_y;
};

void PrintTo(const WorkedSize& size, std::ostream* os) { *os << size.name; }

class WorkedSizes : public testing::TestWithParam<WorkedSize> {
protected:
    static void SetUpTestSuite() { files_ = new ImageFiles; }
    static void TearDownTestSuite() { delete files_; }
    static ImageFiles* files_;
};
ImageFiles* WorkedSizes::files_ = nullptr;

// The fitted frame must be exactly the kernels' output placed at the
// table's sizes and positions: a Lanczos crop in fill mode; in fit mode a
// Lanczos foreground pasted over the blurred, stretched image.
TEST_P(WorkedSizes, PlaceTheImageAsTheTableSays) {
    const WorkedSize& c = GetParam();
    const QImage picture = photo_like_qimage(c.width, c.height);
    const std::string path = files_->save(picture, QString(c.name) + ".png");
    const RgbImage source = photo_like(c.width, c.height);
    const VideoEngine engine;

    const FramePtr fill = engine.process_image(path, "fill");
    const RgbImage expected_fill = resample_lanczos(source.view(), c.fill_width, c.fill_height,
                                                    {c.crop_x, c.crop_y, 1080, 1920});
    EXPECT_TRUE(same_pixels(*fill, expected_fill)) << "fill";

    const FramePtr fit = engine.process_image(path, "fit");
    RgbImage expected_fit = gaussian_blur(resize_nearest(source.view(), 1080, 1920).view(), 20);
    const RgbImage foreground = resample_lanczos(source.view(), c.fit_width, c.fit_height);
    for (int y = 0; y < c.fit_height; ++y) {
        std::memcpy(expected_fit.row(c.paste_y + y) + 3 * c.paste_x, foreground.row(y), foreground.stride());
    }
    EXPECT_TRUE(same_pixels(*fit, expected_fit)) << "fit";
}

INSTANTIATE_TEST_SUITE_P(
    Table, WorkedSizes,
    testing::Values(
        WorkedSize{"landscape_4000x3000", 400, 300, 2560, 1920, 740, 0, 1080, 810, 0, 555},
        WorkedSize{"photo_6000x4000", 300, 200, 2880, 1920, 900, 0, 1080, 720, 0, 600},
        WorkedSize{"wide_1920x1080", 192, 108, 3413, 1920, 1166, 0, 1080, 607, 0, 656},
        WorkedSize{"square_500x500", 500, 500, 1920, 1920, 420, 0, 1080, 1080, 0, 420},
        WorkedSize{"portrait_3000x4000", 300, 400, 1440, 1920, 180, 0, 1080, 1440, 0, 240},
        WorkedSize{"just_wider_1081x1920", 1081, 1920, 1081, 1920, 0, 0, 1080, 1918, 0, 1},
        WorkedSize{"tall_1000x3000", 100, 300, 1080, 3240, 0, 660, 640, 1920, 220, 0},
        WorkedSize{"narrow_245x1920", 49, 384, 1080, 8463, 0, 3271, 244, 1920, 418, 0},
        WorkedSize{"one_row_1080x1", 1080, 1, 2073600, 1920, 1036260, 0, 1080, 1, 0, 959}),
    [](const testing::TestParamInfo<WorkedSize>& info) { return info.param.name; });

TEST(ProcessImage, CanvasSizedImageComesOutUnchangedInBothModes) {
    ImageFiles files;
    const std::string path = files.save(photo_like_qimage(1080, 1920), "canvas.png");
    const RgbImage source = photo_like(1080, 1920);
    const VideoEngine engine;
    EXPECT_TRUE(same_pixels(*engine.process_image(path, "fit"), source));
    EXPECT_TRUE(same_pixels(*engine.process_image(path, "fill"), source));
}

TEST(ProcessImage, CanvasRatioAtOtherSizesIsAPlainResizeInBothModes) {
    ImageFiles files;
    const VideoEngine engine;
    for (auto [w, h] : {std::pair{540, 960}, std::pair{9, 16}}) {
        const std::string path = files.save(photo_like_qimage(w, h), QString("ratio_%1.png").arg(w));
        const RgbImage expected = resample_lanczos(photo_like(w, h).view(), 1080, 1920);
        EXPECT_TRUE(same_pixels(*engine.process_image(path, "fit"), expected)) << w << "x" << h;
        EXPECT_TRUE(same_pixels(*engine.process_image(path, "fill"), expected)) << w << "x" << h;
    }
}

TEST(ProcessImage, OnlyTheExactWordFillSelectsFill) {
    ImageFiles files;
    const std::string path = files.save(photo_like_qimage(64, 48), "photo.png");
    const VideoEngine engine(90, 160);  // a small canvas keeps this quick
    const FramePtr fit = engine.process_image(path);
    const FramePtr fill = engine.process_image(path, "fill");
    ASSERT_FALSE(std::ranges::equal(fit->bytes(), fill->bytes()));
    for (const char* mode : {"fit", "", "FILL", "Fill", " fill", "fill "}) {
        EXPECT_TRUE(std::ranges::equal(engine.process_image(path, mode)->bytes(), fit->bytes()))
            << "mode \"" << mode << "\"";
    }
}

TEST(ProcessImage, FillOfAnExtremeBannerMakesOnlyTheCanvas) {
    // 5000 × 1 would be enlarged to 9,600,000 × 1920 before the crop.
    ImageFiles files;
    const std::string path = files.save(photo_like_qimage(5000, 1), "banner.png");
    const FramePtr frame = VideoEngine().process_image(path, "fill");
    ASSERT_EQ(frame->width(), 1080);
    ASSERT_EQ(frame->height(), 1920);
    const RgbImage expected =
        resample_lanczos(photo_like(5000, 1).view(), 9'600'000, 1920, {4'799'460, 0, 1080, 1920});
    EXPECT_TRUE(same_pixels(*frame, expected));
}

TEST(ProcessImage, ShapesAModeCannotShowFailAsExtremeShapesNamingTheFile) {
    ImageFiles files;
    struct Case { int width, height; const char* mode; const char* says; int canvas_width = 1080; };
    // Fit would show a sliver of no pixels; fill would enlarge a thread of a
    // picture beyond any size (on a wide canvas, so that PNG can hold it).
    for (const Case& c : {Case{2000, 1, "fit", "too wide"}, Case{1, 1921, "fit", "too tall"},
                          Case{1, 200'000, "fill", "too narrow to be enlarged", 20'000}}) {
        SCOPED_TRACE(c.says);
        const VideoEngine engine(c.canvas_width, c.canvas_width * 16 / 9);
        const std::string path = files.save(photo_like_qimage(c.width, c.height),
                                            QString("sliver_%1x%2.png").arg(c.width).arg(c.height));
        const auto failure = engine_failure([&] { engine.process_image(path, c.mode); });
        ASSERT_TRUE(failure);
        const std::string message = failure->what();
        EXPECT_EQ(message.rfind(path + ": ", 0), 0u) << message;
        EXPECT_NE(message.find(c.says), std::string::npos) << message;
        EXPECT_EQ(failure->kind(), ErrorKind::image_extreme_shape);
        EXPECT_EQ(failure->file(), path);
        // Fill never shrinks below the canvas, so a sliver too thin to fit fills fine.
        if (std::strcmp(c.mode, "fit") == 0) {
            EXPECT_EQ(engine.process_image(path, "fill")->width(), 1080);
        }
    }
}

TEST(ProcessImage, DecodingFailuresReachTheCallerWithTheFileName) {
    ImageFiles files;
    const std::string missing = files.path("gone.jpg");
    EXPECT_THROW(
        {
            try {
                VideoEngine().process_image(missing);
            } catch (const EngineError& error) {
                EXPECT_EQ(std::string(error.what()), missing + ": the file does not exist");
                throw;
            }
        },
        EngineError);
}

TEST(ProcessImage, AnEngineOfAnotherCanvasSizeFitsToIt) {
    ImageFiles files;
    const std::string path = files.save(photo_like_qimage(40, 30), "small.png");
    const VideoEngine engine(90, 160);
    const FramePtr fit = engine.process_image(path);
    EXPECT_EQ(fit->width(), 90);
    EXPECT_EQ(fit->height(), 160);
    const FramePtr fill = engine.process_image(path, "fill");
    // ir 1.333…: fill 213 × 160, crop at (61, 0).
    EXPECT_TRUE(same_pixels(*fill, resample_lanczos(photo_like(40, 30).view(), 213, 160, {61, 0, 90, 160})));
}

}  // namespace
}  // namespace vistaloom
