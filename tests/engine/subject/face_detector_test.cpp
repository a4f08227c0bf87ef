// SPDX-License-Identifier: GPL-2.0-or-later
// The detector finds one frontal face from the smallest size promised (a
// fortieth of the long side) upwards: in the first pass, in the second one
// that only runs when the first finds none, at the seam between the two,
// and in a small photo that is enlarged to be searched.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "face_detector.h"
#include "qimage_pixels.h"
#include "support/face_photos.h"

namespace vistaloom {
namespace {

struct FaceSize {
    std::string name;
    int canvas_width;
    double face_share;  // the face's width, as a share of the canvas's long side
};

std::ostream& operator<<(std::ostream& out, const FaceSize& c) { return out << c.name; }

class FaceSizes : public testing::TestWithParam<FaceSize> {};

TEST_P(FaceSizes, FindsTheOneFaceWhereItIs) {
    const FaceSize& c = GetParam();
    const int canvas_height = c.canvas_width * 3 / 4;
    const QRect face = test_support::portrait_face();
    const double scale = c.face_share * c.canvas_width / face.width();
    const QSize size(static_cast<int>(std::lround(512 * scale)),
                     static_cast<int>(std::lround(600 * scale)));
    const QPoint place(c.canvas_width / 3, canvas_height / 4);
    const RgbImage photo =
        to_rgb(test_support::portraits_on_canvas(c.canvas_width, canvas_height, {place}, size));

    const std::vector<Box> found = detect_faces(photo.view());

    ASSERT_EQ(found.size(), 1u);
    const double expected_x = place.x() + (face.x() + face.width() / 2.0) * scale;
    const double expected_y = place.y() + (face.y() + face.height() / 2.0) * scale;
    const double expected_width = face.width() * scale;
    EXPECT_NEAR(found[0].centre_x(), expected_x, expected_width / 4);
    EXPECT_NEAR(found[0].centre_y(), expected_y, expected_width / 4);
    EXPECT_NEAR(found[0].width, expected_width, expected_width / 3);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FaceSizes,
    testing::Values(FaceSize{"smallest_promised_second_pass", 3200, 0.026},
                    FaceSize{"small_second_pass", 3200, 0.032},
                    FaceSize{"seam_between_the_passes", 3200, 0.04},
                    FaceSize{"first_pass", 3200, 0.05},
                    FaceSize{"large_first_pass", 3200, 0.2},
                    FaceSize{"small_photo_enlarged", 1000, 0.03}),
    [](const testing::TestParamInfo<FaceSize>& info) { return info.param.name; });

}  // namespace
}  // namespace vistaloom
