// SPDX-License-Identifier: GPL-2.0-or-later
// Finding a photo's motion: where its files say the video lies, and every
// claim they cannot keep.
#include <gtest/gtest.h>

#include <QImage>

#include <optional>
#include <tuple>
#include <string>
#include <vector>

#include <vistaloom/moving_photo.h>
#include "support/heif_files.h"
#include "support/moving_photo_files.h"
#include "support/scratch_directory.h"
#include "support/test_images.h"

namespace vistaloom {
namespace {

using test_support::file_bytes;
using test_support::make_motion_photo;
using test_support::make_still;
using test_support::motion_video;
using test_support::MotionForm;
using test_support::ScratchDirectory;
using test_support::write_bytes;

// Each form of Motion Photo points at the appended MP4 exactly, with the
// still's moment where it states one.
TEST(MovingPhoto, EachFormOfMotionPhotoPointsAtItsAppendedVideo) {
    ScratchDirectory dir;
    const std::string video = motion_video((dir / "video").string(), "blue", 2);
    for (const auto& [form, stamp] : std::vector<std::pair<MotionForm, std::optional<long long>>>{
             {MotionForm::camera, 1500000}, {MotionForm::micro_video, 700000}, {MotionForm::samsung, {}}}) {
        SCOPED_TRACE(static_cast<int>(form));
        const std::string path = (dir / ("photo" + std::to_string(static_cast<int>(form)) + ".jpg")).string();
        make_still(path, "red");
        make_motion_photo(path, form, video, stamp);
        const MovingPhoto photo = check_moving_photo(path);
        EXPECT_EQ(photo.kind, MovingPhotoKind::motion_photo);
        EXPECT_EQ(photo.fault, MotionFault::none);
        EXPECT_EQ(photo.video_path, path);
        const std::string bytes = file_bytes(path).toStdString();
        EXPECT_EQ(bytes.substr(photo.video_offset, photo.video_length), video);
        if (stamp) {
            ASSERT_TRUE(photo.still_seconds);
            EXPECT_DOUBLE_EQ(*photo.still_seconds, static_cast<double>(*stamp) / 1e6);
        } else {
            EXPECT_FALSE(photo.still_seconds);
        }
    }
}

// Samsung's HEIC: the video is the contents of a top-level "mpvd" box, a
// box that states more than the file holds is cut short.
TEST(MovingPhoto, AHeicMotionPhotoHoldsItsVideoInAnMpvdBox) {
    ScratchDirectory dir;
    QImage image(32, 32, QImage::Format_RGB888);
    image.fill(Qt::red);
    const std::string heic = test_support::encode_heif(test_support::heif_picture(image)).toStdString();
    const std::string video = motion_video((dir / "video").string(), "blue", 1);
    const auto box = [](std::uint32_t size, const std::string& contents) {
        std::string bytes{static_cast<char>(size >> 24), static_cast<char>(size >> 16), static_cast<char>(size >> 8),
                          static_cast<char>(size)};
        return bytes + "mpvd" + contents;
    };
    const auto whole = static_cast<std::uint32_t>(video.size() + 8);
    for (const auto& [name, bytes, fault] : std::vector<std::tuple<std::string, std::string, MotionFault>>{
             {"whole.heic", heic + box(whole, video), MotionFault::none},
             {"cut.heic", heic + box(whole, video.substr(0, 100)), MotionFault::video_cut_short}}) {
        SCOPED_TRACE(name);
        const std::string path = (dir / name).string();
        write_bytes(path, bytes);
        const MovingPhoto photo = check_moving_photo(path);
        EXPECT_EQ(photo.kind, MovingPhotoKind::motion_photo);
        EXPECT_EQ(photo.fault, fault);
        if (fault == MotionFault::none) {
            EXPECT_EQ(photo.video_offset, heic.size() + 8);
            EXPECT_EQ(photo.video_length, video.size());
        }
    }
}

TEST(MovingPhoto, APlainPhotoOrAClipIsStill) {
    ScratchDirectory dir;
    const std::string still = (dir / "plain.jpg").string();
    make_still(still, "red");
    const std::string clip = (dir / "clip.mp4").string();
    write_bytes(clip, motion_video((dir / "clip").string(), "blue", 1));
    for (const std::string& path : {still, clip, (dir / "gone.jpg").string()}) {
        SCOPED_TRACE(path);
        const MovingPhoto photo = check_moving_photo(path);
        EXPECT_EQ(photo.kind, MovingPhotoKind::none);
        EXPECT_FALSE(photo.plays());
    }
}

// A photo that claims a video it does not hold whole is a still, and says why.
TEST(MovingPhoto, AClaimTheFileCannotKeepIsAStillWithItsReason) {
    ScratchDirectory dir;
    const std::string video = motion_video((dir / "video").string(), "blue", 1);
    const auto size = static_cast<long long>(video.size());
    struct Case {
        const char* name;
        MotionForm form;
        std::string appended;
        std::optional<long long> stated;
        MotionFault fault;
    };
    std::string broken = video;
    // The boxes stay, the coded pictures go: it opens, nothing decodes.
    for (std::size_t at = broken.find("mdat") + 4; at < broken.size(); ++at) broken[at] = '\x5a';
    const std::vector<Case> cases = {
        {"longer than the file", MotionForm::camera, video, size * 1000, MotionFault::video_cut_short},
        {"offset past the start", MotionForm::micro_video, video, size * 1000, MotionFault::video_cut_short},
        // The stated length then reaches back into the still.
        {"cut short", MotionForm::camera, video.substr(0, video.size() / 2), size, MotionFault::video_not_found},
        {"wrong length", MotionForm::camera, video, size - 7, MotionFault::video_not_found},
        {"no length", MotionForm::micro_video, video, 0, MotionFault::video_not_found},
        {"nothing after the marker", MotionForm::samsung, "", {}, MotionFault::video_outside_file},
        {"not a video", MotionForm::samsung, std::string(4000, 'x'), {}, MotionFault::video_not_found},
        {"does not decode", MotionForm::camera, broken, {}, MotionFault::video_undecodable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = (dir / (std::string(c.name) + ".jpg")).string();
        make_still(path, "red");
        make_motion_photo(path, c.form, c.appended, 100000, c.stated);
        const MovingPhoto photo = check_moving_photo(path);
        EXPECT_EQ(photo.kind, MovingPhotoKind::motion_photo);
        EXPECT_EQ(photo.fault, c.fault);
        EXPECT_FALSE(photo.plays());
    }
}

// A Live Photo's MOV is found by its name in any case; a content
// identifier on both sides must agree.
TEST(MovingPhoto, ALivePhotoIsTheMovOfItsNameWhoseIdentifierAgrees) {
    struct Case {
        const char* still_name;
        const char* mov_name;
        std::string still_identifier;
        std::string mov_identifier;
        MotionFault fault;
    };
    const std::vector<Case> cases = {
        {"IMG_0417.JPG", "IMG_0417.MOV", "", "", MotionFault::none},
        {"img_0417.jpeg", "IMG_0417.mov", "", "", MotionFault::none},
        {"IMG_1.JPG", "IMG_1.MOV", "AB12-CD", "AB12-CD", MotionFault::none},
        {"IMG_2.JPG", "IMG_2.MOV", "", "AB12-CD", MotionFault::none},
        {"IMG_3.JPG", "IMG_3.MOV", "AB12-CD", "FF00-EE", MotionFault::identifier_mismatch},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.still_name);
        ScratchDirectory dir;
        const std::string still = (dir / c.still_name).string();
        make_still(still, "red");
        if (!c.still_identifier.empty()) test_support::set_apple_identifier(still, c.still_identifier);
        write_bytes((dir / c.mov_name).string(),
                    motion_video((dir / "made").string(), "blue", 2, "mov", c.mov_identifier));
        const MovingPhoto photo = check_moving_photo(still);
        EXPECT_EQ(photo.kind, MovingPhotoKind::live_photo);
        EXPECT_EQ(photo.fault, c.fault);
        EXPECT_EQ(photo.video_path, (dir / c.mov_name).string());
        if (c.fault == MotionFault::none) {
            // The middle of the MOV: its still-image time is not read.
            ASSERT_TRUE(photo.still_seconds);
            EXPECT_NEAR(*photo.still_seconds, 1.0, 0.05);
        }
        const std::vector<std::string> listed = {(dir / c.mov_name).string(), still};
        EXPECT_EQ(live_videos_among(listed).size(), c.fault == MotionFault::none ? 1u : 0u);
    }
}

TEST(MovingPhoto, AMovWithoutItsStillOrBesideAnotherNameIsNoLiveVideo) {
    ScratchDirectory dir;
    const std::string mov = (dir / "IMG_5.MOV").string();
    write_bytes(mov, motion_video((dir / "made").string(), "blue", 1, "mov"));
    const std::string other = (dir / "IMG_6.JPG").string();
    make_still(other, "red");
    EXPECT_EQ(check_moving_photo(other).kind, MovingPhotoKind::none);
    const std::vector<std::string> listed = {mov, other};
    EXPECT_TRUE(live_videos_among(listed).empty());
}

}  // namespace
}  // namespace vistaloom
