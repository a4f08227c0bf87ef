// SPDX-License-Identifier: GPL-2.0-or-later
// Every canvas shape fits and fills images by the same rules as the tall
// canvas: sizes from the ratios, a centred crop, a centred foreground over
// the stretched and blurred image.
#include <gtest/gtest.h>

#include <cstring>

#include <vistaloom/canvas.h>
#include <vistaloom/video_engine.h>
#include "gaussian_blur.h"
#include "lanczos_resample.h"
#include "nearest_resize.h"
#include "support/test_images.h"

namespace vistaloom {
namespace {

using test_support::ImageFiles;
using test_support::photo_like;
using test_support::photo_like_qimage;

struct Size {
    int width, height;
};

// Fill: enlarged to cover the canvas, the overhang cut equally from both sides.
RgbImage expected_fill(const RgbImage& source, CanvasSize canvas) {
    const double ir = static_cast<double>(source.width()) / source.height();
    const double tr = static_cast<double>(canvas.width) / canvas.height;
    const Size size = ir > tr ? Size{static_cast<int>(canvas.height * ir), canvas.height}
                              : Size{canvas.width, static_cast<int>(canvas.width / ir)};
    return resample_lanczos(source.view(), size.width, size.height,
                            {(size.width - canvas.width) / 2, (size.height - canvas.height) / 2,
                             canvas.width, canvas.height});
}

// Fit: the whole image, centred over a stretched, blurred copy of itself.
RgbImage expected_fit(const RgbImage& source, CanvasSize canvas) {
    const double ir = static_cast<double>(source.width()) / source.height();
    const double tr = static_cast<double>(canvas.width) / canvas.height;
    const Size size = ir > tr ? Size{canvas.width, static_cast<int>(canvas.width / ir)}
                              : Size{static_cast<int>(canvas.height * ir), canvas.height};
    RgbImage result =
        gaussian_blur(resize_nearest(source.view(), canvas.width, canvas.height).view(), 20);
    const RgbImage foreground = resample_lanczos(source.view(), size.width, size.height);
    const int x = (canvas.width - size.width) / 2;
    const int y = (canvas.height - size.height) / 2;
    for (int row = 0; row < size.height; ++row) {
        std::memcpy(result.row(y + row) + 3 * x, foreground.row(row), foreground.stride());
    }
    return result;
}

bool same_pixels(const Frame& frame, const RgbImage& image) {
    return frame.width() == image.width() && frame.height() == image.height() &&
           std::memcmp(frame.data(), image.data(), frame.bytes().size()) == 0;
}

TEST(CanvasShapes, FitAndFillFollowEveryShape) {
    ImageFiles files;
    // Wider and narrower than every canvas, square, and the wide canvas's own ratio.
    const Size images[] = {{400, 300}, {300, 400}, {250, 250}, {192, 108}, {90, 320}};
    for (const CanvasShape shape : ALL_CANVAS_SHAPES) {
        const CanvasSize canvas = canvas_size(shape);
        const VideoEngine engine(canvas);
        for (const Size image : images) {
            SCOPED_TRACE(testing::Message() << name_of(shape) << ", image " << image.width << "x"
                                            << image.height);
            const std::string path =
                files.save(photo_like_qimage(image.width, image.height),
                           QString("photo_%1x%2.png").arg(image.width).arg(image.height));
            const RgbImage source = photo_like(image.width, image.height);
            EXPECT_TRUE(same_pixels(*engine.process_image(path, "fill"), expected_fill(source, canvas)))
                << "fill";
            EXPECT_TRUE(same_pixels(*engine.process_image(path, "fit"), expected_fit(source, canvas)))
                << "fit";
        }
    }
}

TEST(CanvasShapes, NamesReadBackAndNothingElseIsAShape) {
    for (const CanvasShape shape : ALL_CANVAS_SHAPES) {
        EXPECT_EQ(parse_canvas_shape(name_of(shape)), shape);
        const CanvasSize size = canvas_size(shape);
        EXPECT_EQ(size.width % 2 + size.height % 2, 0) << name_of(shape);
    }
    EXPECT_EQ(canvas_size(CanvasShape::wide_16_9), (CanvasSize{1920, 1080}));
    EXPECT_EQ(canvas_size(CanvasShape::portrait_4_5), (CanvasSize{1080, 1350}));
    for (const char* other : {"", "16:10", "9:16 ", "1:1x", "4/5"}) {
        EXPECT_FALSE(parse_canvas_shape(other).has_value()) << other;
    }
}

}  // namespace
}  // namespace vistaloom
