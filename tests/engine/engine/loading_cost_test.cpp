// SPDX-License-Identifier: GPL-2.0-or-later
// What loading a photo takes from the memory budget, against what its
// pictures really hold while it is decoded and fitted; and a photo that
// does not fit beside those loading waits for room.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>

#include "file_bytes.h"
#include "image_decoder.h"
#include "memory_gate.h"
#include "pixel_bytes.h"
#include "process_image.h"
#include "support/test_images.h"

namespace vistaloom {
namespace {

using test_support::ImageFiles;
using test_support::photo_like_qimage;

// A quarter of the video's sides, and photos at a quarter of the sides of
// those people add, so that each is decoded and fitted as at full size.
constexpr int kWidth = 270;
constexpr int kHeight = 480;

struct PictureCase {
    const char* name;
    int width, height;
};

const PictureCase kPictures[] = {
    {"13 MP", 1104, 736},          {"10 MP", 968, 648},   {"6 MP", 750, 500},
    {"1.5 MP", 375, 250},          {"square", 1024, 1024}, {"13 MP upright", 736, 1104},
    {"50 MP", 2040, 1530},         {"the canvas's shape", 540, 960},
    // Reduced by JPEG's scaled decode in fill mode, by 2 and by 4.
    {"twice the fill", 1080, 1920}, {"four times the fill", 2160, 3840},
};

// The budget must never count less than the pictures hold, or loaders
// together pass it; and not much more, or they wait for room they leave unused.
TEST(LoadingCost, CountsWhatThePicturesOfAPhotoHoldAtItsPeak) {
    const ImageFiles files;
    MemoryGate roomy(std::uint64_t{1} << 40);
    for (const PictureCase& picture : kPictures) {
        const std::string path = files.save(photo_like_qimage(picture.width, picture.height),
                                            QString("%1x%2.jpg").arg(picture.width).arg(picture.height), "jpg", 90);
        for (const ResizeMode mode : {ResizeMode::fit, ResizeMode::fill}) {
            SCOPED_TRACE(testing::Message() << picture.name << ", " << (mode == ResizeMode::fit ? "fit" : "fill"));
            // The pictures alone: the file, mapped, holds no pixel buffer.
            const FileBytes bytes(path);
            const std::uint64_t counted =
                fitting_cost(path, ImageFile(path, bytes.bytes()), 0, mode, Framing::center, kWidth, kHeight, 2);
            const std::uint64_t before = pixel_bytes_in_use();
            reset_peak_pixel_bytes();
            const FittedImage fitted = fit_image(path, mode, Framing::center, kWidth, kHeight, 2, &roomy);
            const std::uint64_t held = peak_pixel_bytes() - before;
            ASSERT_TRUE(fitted.frame);
            EXPECT_GE(counted, held);
            EXPECT_LE(counted, held + held / 4);
        }
    }
}

// A slide moving along a view path holds the photo at the scale of its
// closest view: a pan across a wide photo or a zoom to a quarter of its
// width holds much more than a fitted frame.
TEST(LoadingCost, CountsWhatAViewPathsPictureHoldsAtItsPeak) {
    struct ViewCase {
        const char* name;
        int width, height;
        ViewPath path;
    };
    const ViewCase cases[] = {
        {"a still view", 1104, 736, {{0.5, 0.5, 1.0}, std::nullopt}},
        {"a pan across a wide photo", 2040, 768, {{0.2, 0.5, 1.0}, PhotoView{0.8, 0.5, 1.0}}},
        {"a zoom to a quarter", 1104, 736, {{0.5, 0.5, 1.0}, PhotoView{0.3, 0.6, 4.0}}},
        {"close from the start", 2040, 1530, {{0.4, 0.4, 2.5}, PhotoView{0.6, 0.6, 3.0}}},
        {"a small photo enlarged", 375, 250, {{0.5, 0.5, 1.0}, PhotoView{0.5, 0.5, 2.0}}},
    };
    const ImageFiles files;
    MemoryGate roomy(std::uint64_t{1} << 40);
    for (const ViewCase& view : cases) {
        SCOPED_TRACE(view.name);
        const std::string path = files.save(photo_like_qimage(view.width, view.height),
                                            QString("%1x%2.jpg").arg(view.width).arg(view.height), "jpg", 90);
        const FileBytes bytes(path);
        const std::uint64_t counted =
            view_fitting_cost(ImageFile(path, bytes.bytes()), 0, view.path, kWidth, kHeight, 2);
        const std::uint64_t before = pixel_bytes_in_use();
        reset_peak_pixel_bytes();
        const FittedImage fitted = fit_view(path, view.path, kWidth, kHeight, 2, &roomy);
        const std::uint64_t held = peak_pixel_bytes() - before;
        ASSERT_TRUE(fitted.frame);
        EXPECT_GE(counted, held);
        EXPECT_LE(counted, held + held / 4);
    }
}

TEST(LoadingCost, APhotoWaitsForRoomInTheBudgetAndOneLargerThanAllOfItLoadsAlone) {
    const ImageFiles files;
    const std::string path = files.save(photo_like_qimage(1104, 736), "photo.jpg", "jpg", 90);
    const FileBytes bytes(path);
    const std::uint64_t cost = fitting_cost(path, ImageFile(path, bytes.bytes()), bytes.bytes().size(),
                                            ResizeMode::fit, Framing::center, kWidth, kHeight, 2);
    MemoryGate gate(2 * cost);
    // Another photo loading holds all but a little less than this one needs.
    std::optional<MemoryGate::Share> other = gate.try_take(cost + 1);
    ASSERT_TRUE(other);
    std::atomic<bool> loaded{false};
    std::jthread loader([&] {
        fit_image(path, ResizeMode::fit, Framing::center, kWidth, kHeight, 2, &gate);
        loaded = true;
    });
    // Once the loader waits in the gate, nothing passes it: not even a byte.
    while (std::optional<MemoryGate::Share> passing = gate.try_take(1)) {
    }
    EXPECT_FALSE(loaded) << "decoded without its share of the budget";
    other.reset();
    loader.join();
    EXPECT_TRUE(loaded);

    MemoryGate tiny(1);
    EXPECT_TRUE(fit_image(path, ResizeMode::fill, Framing::center, kWidth, kHeight, 2, &tiny).frame);
}

}  // namespace
}  // namespace vistaloom
