// SPDX-License-Identifier: GPL-2.0-or-later
#include "face_detector.h"

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <exception>
#include <utility>
#include <vector>

// The installed configuration names BLAS and LAPACK, which only its matrix
// decompositions would call (the detector's filters are split into
// separable parts once, when it is made). Read it first, then drop them, so
// dlib's own decompositions serve and the program needs neither library.
#include <dlib/assert.h>
#include <dlib/test_for_odr_violations.h>
#undef DLIB_USE_BLAS
#undef DLIB_USE_LAPACK
#include <dlib/array2d.h>
#include <dlib/image_processing/frontal_face_detector.h>
#include <dlib/image_transforms/interpolation.h>

#include "fault_injection.h"

namespace vistaloom {
namespace {

// dlib's detector scans an 80-pixel window over a pyramid that shrinks by
// 5/6 a level; the smallest faces it boxes are about 70 pixels across.
constexpr double kSmallestFound = 70;
constexpr double kPyramidStep = 6.0 / 5.0;
// The first pass looks at the image with its long side this long: it finds
// faces from 70 / 1600 = 4.4 % of the long side, for about a third of the
// time a pass at the size below takes.
constexpr double kFirstPassSide = 1600;
// Only when it finds none does a second pass look again at the size where
// the smallest face wanted fills the window, over just the pyramid levels
// that the first pass did not reach, and for faces turned to the camera
// only (the first of the model's five filters; the others find faces
// turned aside or tilted): small faces are people posing in a group. That
// takes two thirds of the time all five would.
constexpr double kSecondPassSide = kSmallestFound / kSmallestFace;
// A small image is enlarged for that pass at most this much: enlarging adds
// no detail, and a face under about 18 pixels in the image itself is too
// small to be told. Without the bound, a thumbnail of a few pixels would be
// searched as a 2800-pixel picture, for longer than a whole phone photo.
constexpr double kMostEnlargement = 4;

using Detector = dlib::frontal_face_detector;
using GreyImage = dlib::array2d<unsigned char>;

// The same detector's first filter alone, limited to the first `levels`
// levels of its pyramid.
Detector frontal_with_levels(const Detector& full, unsigned long levels) {
    dlib::scan_fhog_pyramid<dlib::pyramid_down<6>> scanner;
    scanner.copy_configuration(full.get_scanner());
    scanner.set_max_pyramid_levels(levels);
    return Detector(scanner, full.get_overlap_tester(), full.get_w(0));
}

// The detectors of one thread: dlib's scanners keep working memory and are
// not safe to share. Made on first use, kept for the thread's life.
struct Detectors {
    Detector full = dlib::get_frontal_face_detector();
    // The levels from a face filling the window up to the smallest face the
    // first pass finds in an image at least kFirstPassSide long, less one:
    // the last level's faces and the first pass's smallest then differ by
    // the pyramid's own step (to within 2 %), the gap every level leaves.
    Detector small_faces = frontal_with_levels(
        full, static_cast<unsigned long>(std::lround(std::log(kSecondPassSide / kFirstPassSide) /
                                                     std::log(kPyramidStep))));
};

Detectors& thread_detectors() {
    thread_local Detectors detectors;
    return detectors;
}

// Luma weights 77 : 150 : 29 (of 256), close to BT.601's.
std::uint32_t weighted_luma(const std::uint8_t* rgb) {
    return 77u * rgb[0] + 150u * rgb[1] + 29u * rgb[2];
}

// The image in grey, reduced by `factor` >= 1: each grey pixel is the mean
// of the source pixels its square covers, so the reduction does not alias.
// The luma of a band of source rows is summed column by column first, a
// loop the compiler vectorises, and the columns are then summed in spans.
GreyImage grey_reduced(ImageView image, double factor) {
    const long width = std::max(1L, std::lround(image.width / factor));
    const long height = std::max(1L, std::lround(image.height / factor));
    GreyImage grey(height, width);
    // Column spans of each grey pixel, shared by every row.
    std::vector<std::pair<int, int>> columns(static_cast<std::size_t>(width));
    for (long x = 0; x < width; ++x) {
        const auto first = static_cast<int>(x * image.width / width);
        const auto last = static_cast<int>((x + 1) * image.width / width);
        columns[static_cast<std::size_t>(x)] = {first, std::max(last, first + 1)};
    }
    std::vector<std::uint32_t> column_sums(static_cast<std::size_t>(image.width));
    for (long y = 0; y < height; ++y) {
        const auto first_row = static_cast<int>(y * image.height / height);
        const int last_row =
            std::max(static_cast<int>((y + 1) * image.height / height), first_row + 1);
        std::fill(column_sums.begin(), column_sums.end(), 0u);
        for (int row = first_row; row < last_row; ++row) {
            const std::uint8_t* pixels = image.row(row);
            for (int c = 0; c < image.width; ++c) {
                column_sums[static_cast<std::size_t>(c)] += weighted_luma(pixels + 3 * c);
            }
        }
        for (long x = 0; x < width; ++x) {
            const auto [from, to] = columns[static_cast<std::size_t>(x)];
            std::uint32_t sum = 0;
            for (int c = from; c < to; ++c) sum += column_sums[static_cast<std::size_t>(c)];
            const auto count = static_cast<std::uint32_t>((to - from) * (last_row - first_row));
            grey[y][x] = static_cast<unsigned char>(sum / (256u * count));
        }
    }
    return grey;
}

// The image in grey with its long side `long_side` pixels long.
GreyImage grey_at(ImageView image, double long_side) {
    const double factor = std::max(image.width, image.height) / long_side;
    if (factor >= 1.0) return grey_reduced(image, factor);
    GreyImage full = grey_reduced(image, 1.0);
    GreyImage enlarged(std::lround(image.height / factor), std::lround(image.width / factor));
    dlib::resize_image(full, enlarged, dlib::interpolate_bilinear());
    return enlarged;
}

// The faces `prototype` finds in the image seen with its long side
// `long_side` pixels long, in the image's own pixels. The search runs on a
// copy, which takes the prototype's model but not its working memory (the
// feature pyramid, tens of megabytes), and releases its own at the end.
std::vector<Box> faces_at(const Detector& prototype, ImageView image, double long_side) {
    Detector detector = prototype;
    const GreyImage grey = grey_at(image, long_side);
    const double scale_x = static_cast<double>(image.width) / static_cast<double>(grey.nc());
    const double scale_y = static_cast<double>(image.height) / static_cast<double>(grey.nr());
    std::vector<Box> faces;
    for (const dlib::rectangle& found : detector(grey)) {
        // dlib's rectangles hold their last row and column; they may reach
        // past the image's edge.
        const double left = std::max(0.0, static_cast<double>(found.left()) * scale_x);
        const double top = std::max(0.0, static_cast<double>(found.top()) * scale_y);
        const double right = std::min<double>(image.width, static_cast<double>(found.right() + 1) * scale_x);
        const double bottom = std::min<double>(image.height, static_cast<double>(found.bottom() + 1) * scale_y);
        if (right > left && bottom > top) faces.push_back({left, top, right - left, bottom - top});
    }
    return faces;
}

}  // namespace

std::vector<Box> detect_faces(ImageView image) {
    if (image.width <= 0 || image.height <= 0) return {};
    try {
        fault_injection::fail_if_due(fault_injection::Fault::face_detection);
        Detectors& detectors = thread_detectors();
        const double long_side = std::max(image.width, image.height);
        // A small image is seen at its own size first, and then enlarged
        // with the whole pyramid: its first pass found only larger faces.
        const bool reduced = long_side >= kFirstPassSide;
        std::vector<Box> faces =
            faces_at(detectors.full, image, reduced ? kFirstPassSide : long_side);
        if (faces.empty()) {
            faces = faces_at(reduced ? detectors.small_faces : detectors.full, image,
                             std::min(kSecondPassSide, long_side * kMostEnlargement));
        }
        return faces;
    } catch (const std::exception&) {
        // Out of memory, or dlib's own error: framed as if no face showed.
        return {};
    }
}

std::vector<Box> detect_large_faces(ImageView image) {
    if (image.width <= 0 || image.height <= 0) return {};
    try {
        fault_injection::fail_if_due(fault_injection::Fault::face_detection);
        return faces_at(thread_detectors().full, image, std::max(image.width, image.height));
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace vistaloom
