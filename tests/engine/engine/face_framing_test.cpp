// SPDX-License-Identifier: GPL-2.0-or-later
// Face framing on photos made here from a public-domain portrait: the face
// stays in a fill crop wherever it stands, the largest group wins, the box
// lands on the upright image, and a photo without faces, or centre framing,
// gives the centre frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include <QTransform>

#include "fault_injection.h"
#include "process_image.h"
#include "support/face_photos.h"
#include "support/pattern_frames.h"
#include "support/test_images.h"

namespace vistaloom {
namespace {

using test_support::ImageFiles;
using test_support::portrait_face;
using test_support::portraits_on_canvas;
using test_support::same_pixels;

constexpr int W = 1080, H = 1920;

bool holds(const Box& outer, const Box& inner) {
    constexpr double slack = 1;  // the crop's corner is a whole pixel
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
           inner.right() <= outer.right() + slack && inner.bottom() <= outer.bottom() + slack;
}

bool centre_within(const Box& box, const QRect& rect) {
    return rect.contains(static_cast<int>(box.centre_x()), static_cast<int>(box.centre_y()));
}

// One portrait pasted on a canvas; `tag` stores the file turned so that its
// orientation tag turns it back.
struct Placement {
    const char* name;
    QSize canvas;
    QPoint at;
    ResizeMode mode;
    int tag = 1;
};
void PrintTo(const Placement& p, std::ostream* os) { *os << p.name; }

class FacePlacement : public testing::TestWithParam<Placement> {};

TEST_P(FacePlacement, KeepsTheFaceWhereCentreFramingLosesIt) {
    const Placement& c = GetParam();
    ImageFiles files;
    const QImage upright = portraits_on_canvas(c.canvas.width(), c.canvas.height(), {c.at});
    std::string path;
    if (c.tag == 1) {
        path = files.save(upright, "photo.png");
    } else {
        // Tag 6: the viewer turns the stored grid 90° clockwise.
        const QImage stored = upright.transformed(QTransform().rotate(-90));
        const std::string plain = files.save(stored, "stored.jpg", "jpg", 95);
        path = files.write("tagged.jpg", test_support::with_orientation_tag(
                                             test_support::file_bytes(plain), c.tag));
    }
    const FittedImage faces = fit_image(path, c.mode, Framing::faces, W, H);
    const FittedImage centre = fit_image(path, c.mode, Framing::center, W, H);

    ASSERT_EQ(faces.faces.size(), 1u);
    const Box& face = faces.faces[0];
    EXPECT_TRUE(centre_within(face, portrait_face().translated(c.at)))
        << "face at " << face.x << ", " << face.y;
    EXPECT_TRUE(centre.faces.empty());
    EXPECT_FALSE(centre.zoom_centre);
    ASSERT_TRUE(faces.zoom_centre);

    if (c.mode == ResizeMode::fill) {
        EXPECT_TRUE(holds(faces.window, face));
        EXPECT_FALSE(holds(centre.window, face));  // the case is worth making
        // The zoom grows around the face, seen in the frame.
        const double sx = W / faces.window.width, sy = H / faces.window.height;
        EXPECT_NEAR(faces.zoom_centre->x, (face.centre_x() - faces.window.x) * sx, face.width * sx / 2);
        EXPECT_NEAR(faces.zoom_centre->y, (face.centre_y() - faces.window.y) * sy, face.height * sy);
    } else {
        // Fit shows the whole image either way; only the zoom centre moves.
        EXPECT_TRUE(same_pixels(faces.frame->view(), centre.frame->view()));
        EXPECT_GT(faces.zoom_centre->x, W / 2.0 + 100);
    }
    // Centre framing is the frame every caller has always had.
    EXPECT_TRUE(same_pixels(centre.frame->view(), fit_image(path, c.mode, W, H)->view()));
}

INSTANTIATE_TEST_SUITE_P(
    Photos, FacePlacement,
    testing::Values(
        Placement{"wide_face_at_the_left_edge", {1600, 700}, {0, 50}, ResizeMode::fill},
        Placement{"wide_face_at_the_right_edge", {1600, 700}, {1088, 50}, ResizeMode::fill},
        Placement{"tall_face_at_the_top", {600, 1600}, {44, 0}, ResizeMode::fill},
        Placement{"tall_face_at_the_bottom", {600, 2400}, {44, 1800}, ResizeMode::fill},
        Placement{"wide_upright_by_its_orientation_tag", {1600, 700}, {0, 50}, ResizeMode::fill, 6},
        Placement{"fit_moves_only_the_zoom_centre", {1600, 700}, {1088, 50}, ResizeMode::fit}),
    [](const auto& info) { return std::string(info.param.name); });

// Heads cut from the portrait at half size: three in a row on a wide photo,
// two together at one end and one alone at the other. A 9 : 16 crop of it
// holds two heads at most.
TEST(FaceFraming, HoldsTheLargestGroupWhenNotAllFacesFit) {
    const QImage head = test_support::portrait().copy(120, 60, 300, 400).scaled(150, 200);
    const QRect head_face(21, 39, 108, 108);
    struct Group { const char* name; int pair, single; };
    for (const Group& g : {Group{"pair on the left", 0, 1450}, Group{"pair on the right", 1300, 0}}) {
        QImage photo(1600, 600, QImage::Format_RGB888);
        photo.fill(QColor(128, 128, 128));
        for (const int x : {g.pair, g.pair + 150, g.single}) {
            for (int y = 0; y < head.height(); ++y) {
                std::copy_n(head.constScanLine(y), 3 * head.width(),
                            photo.scanLine(200 + y) + 3 * x);
            }
        }
        ImageFiles files;
        const std::string path = files.save(photo, "group.png");
        const FittedImage fitted = fit_image(path, ResizeMode::fill, Framing::faces, W, H);
        ASSERT_EQ(fitted.faces.size(), 3u) << g.name;
        for (const Box& face : fitted.faces) {
            const bool in_pair = face.centre_x() > g.pair && face.centre_x() < g.pair + 300;
            EXPECT_EQ(holds(fitted.window, face), in_pair) << g.name << ": face at " << face.x;
            if (!in_pair) {
                EXPECT_TRUE(centre_within(face, head_face.translated(g.single, 200))) << g.name;
            }
        }
    }
}

// The detector's own failure (memory) frames the photo as the centre,
// without an error.
TEST(FaceFraming, ADetectorFailureFramesTheCentre) {
    ImageFiles files;
    const std::string path =
        files.save(portraits_on_canvas(1600, 700, {{1088, 50}}), "photo.png");
    const fault_injection::ArmedFault no_memory(fault_injection::Fault::face_detection);
    const FittedImage fitted = fit_image(path, ResizeMode::fill, Framing::faces, W, H);
    EXPECT_TRUE(fitted.faces.empty());
    EXPECT_FALSE(fitted.zoom_centre);
    EXPECT_TRUE(same_pixels(fitted.frame->view(), fit_image(path, ResizeMode::fill, W, H)->view()));
}

// No face: the same frame as centre framing, and the centre's zoom.
TEST(FaceFraming, APhotoWithoutFacesIsFramedAsTheCentre) {
    ImageFiles files;
    const std::string path = files.save(test_support::photo_like_qimage(1600, 700), "plain.png");
    for (const ResizeMode mode : {ResizeMode::fill, ResizeMode::fit}) {
        const FittedImage fitted = fit_image(path, mode, Framing::faces, W, H);
        EXPECT_TRUE(fitted.faces.empty());
        EXPECT_FALSE(fitted.zoom_centre);
        EXPECT_TRUE(same_pixels(fitted.frame->view(), fit_image(path, mode, W, H)->view()))
            << name_of(mode);
    }
}

}  // namespace
}  // namespace vistaloom
