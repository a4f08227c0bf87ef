// SPDX-License-Identifier: GPL-2.0-or-later
// Choosing from a camera roll made here: bursts with one sharp shot, a
// blurred shot, a screenshot, a byte copy, EXIF times against names; the
// spread over the roll's time; the files a roll lists.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>

#include <vistaloom/camera_roll.h>
#include "roll_fixtures.h"
#include "support/face_photos.h"
#include "support/heif_files.h"
#include "support/moving_photo_files.h"
#include "support/scratch_directory.h"

namespace vistaloom {
namespace {

using namespace test_support;
namespace fs = std::filesystem;

QImage screenshot_picture() {
    QImage image(1080, 2340, QImage::Format_RGB888);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int row = 0; row < 12; ++row) painter.fillRect(60, 200 + row * 170, 960, 120, QColor(230, 236, 250));
    painter.fillRect(0, 0, 1080, 150, QColor(40, 90, 200));
    return image;
}

class CameraRollTest : public ::testing::Test {
protected:
    std::string add(const std::string& name, const QByteArray& bytes) { return write_file(folder_ / name, bytes); }

    ScratchDirectory folder_;
};

TEST_F(CameraRollTest, BestShotOfEachMomentInShootingOrder) {
    const QImage burst = roll_scene(10);
    // A burst of three, two seconds apart: the middle one sharp.
    add("burst_1.jpg", camera_jpeg(out_of_focus(roll_scene(10, 800, 600, 0), 3), "2026:08:01 10:00:00"));
    const std::string sharp = add("burst_2.jpg", camera_jpeg(roll_scene(10, 800, 600, 2), "2026:08:01 10:00:02"));
    add("burst_3.jpg", camera_jpeg(out_of_focus(roll_scene(10, 800, 600, 4), 3), "2026:08:01 10:00:04"));
    // Far blurrier than the roll's typical shot, alone in its moment.
    add("shaken.jpg", camera_jpeg(out_of_focus(roll_scene(20), 12), "2026:08:01 10:30:00"));
    // A photo and its byte copy, in a subfolder and with another name.
    const QByteArray lake = camera_jpeg(roll_scene(30), "2026:08:01 11:00:00");
    const std::string original = add("lake.jpg", lake);
    const std::string copy = add("backup/copy of lake.jpg", lake);
    // A phone's screenshot: no camera data, a screen's size.
    add("Screenshot_20260801-113000.png", encoded(screenshot_picture(), "png"));
    // Names against EXIF: no EXIF date, so its name's 09:30 places it first;
    // an EXIF 12:00 that the name's 08:00 does not move.
    const std::string by_name = add("IMG_20260801_093000.jpg", camera_jpeg(roll_scene(40), ""));
    const std::string by_exif = add("IMG_20260801_080000.jpg", camera_jpeg(roll_scene(50), "2026:08:01 12:00:00"));
    // Neither: its file's time, 13:00.
    const std::string by_file = add("holiday.jpg", camera_jpeg(roll_scene(60), ""));
    const auto one_pm = QDateTime(QDate(2026, 8, 1), QTime(13, 0), Qt::LocalTime).toSecsSinceEpoch();
    fs::last_write_time(by_file, std::chrono::file_clock::from_sys(std::chrono::sys_seconds(std::chrono::seconds(one_pm))));
    // Hidden files are no part of the roll.
    add(".thumbnails/burst_2.jpg", camera_jpeg(roll_scene(70), "2026:08:01 07:00:00"));

    const RollFiles files = list_roll_files(std::vector{folder_.path().string()});
    ASSERT_EQ(files.files.size(), 10u);
    CameraRoll roll = read_camera_roll(files.files);
    ASSERT_TRUE(roll.skipped.empty());
    choose_shots(roll, 50);

    std::vector<std::string> chosen;
    std::map<std::string, RejectReason> reasons;
    for (const RollShot& shot : roll.shots) {
        if (shot.chosen) chosen.push_back(shot.path);
        reasons[fs::path(shot.path).filename().string()] = shot.reject;
        EXPECT_LE(std::max(shot.picture.width(), shot.picture.height()), ROLL_PICTURE_SIDE);
    }
    const std::string lake_kept = reasons["lake.jpg"] == RejectReason::none ? original : copy;
    EXPECT_EQ(chosen, (std::vector{by_name, sharp, lake_kept, by_exif, by_file}));
    EXPECT_EQ(reasons["burst_1.jpg"], RejectReason::similar);
    EXPECT_EQ(reasons["burst_3.jpg"], RejectReason::similar);
    EXPECT_EQ(reasons["shaken.jpg"], RejectReason::blurred);
    EXPECT_EQ(reasons["Screenshot_20260801-113000.png"], RejectReason::screenshot);
    EXPECT_NE(reasons["lake.jpg"] == RejectReason::similar, reasons["copy of lake.jpg"] == RejectReason::similar);
}

TEST_F(CameraRollTest, ScreenshotsAreToldFromBlurredPhotos) {
    for (unsigned i = 0; i < 4; ++i) {
        add("IMG_2026080" + std::to_string(i + 1) + "_100000.jpg", camera_jpeg(roll_scene(100 + i), ""));
    }
    // Neither names a camera: a blurred photo is smooth but of many shades,
    // a drawing of a screen's size that is no screen's is flat.
    add("IMG_20260806_100000.jpg", encoded(out_of_focus(roll_scene(200), 16), "jpeg"));
    QImage drawn(900, 700, QImage::Format_RGB888);
    drawn.fill(Qt::white);
    QPainter(&drawn).fillRect(100, 100, 500, 300, QColor(250, 200, 40));
    add("IMG_20260807_100000.png", encoded(drawn, "png"));
    // A camera's photo of a screen's size is a photo.
    add("IMG_20260808_100000.jpg", camera_jpeg(roll_scene(300, 1080, 1920), ""));

    const CameraRoll roll = read_camera_roll(list_roll_files(std::vector{folder_.path().string()}).files);
    ASSERT_EQ(roll.shots.size(), 7u);
    const RejectReason expected[] = {RejectReason::none,    RejectReason::none,       RejectReason::none,
                                     RejectReason::none,    RejectReason::blurred,    RejectReason::screenshot,
                                     RejectReason::none};
    for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(roll.shots[i].reject, expected[i]) << roll.shots[i].path;
}

TEST_F(CameraRollTest, InABurstTheShotShowingAFaceWins) {
    // The same portrait twice, a second apart; in the first, taken first,
    // the face is upside down, which the detector does not find.
    const QImage shown = portraits_on_canvas(800, 600, {QPoint(144, 0)});
    QImage hidden = shown.copy();
    const QRect face = portrait_face().translated(144, 0);
    QPainter(&hidden).drawImage(face.topLeft(), shown.copy(face).mirrored(false, true));
    add("a.jpg", camera_jpeg(hidden, "2026:08:01 10:00:00"));
    const std::string with_face = add("b.jpg", camera_jpeg(shown, "2026:08:01 10:00:01"));

    const CameraRoll roll = read_camera_roll(list_roll_files(std::vector{folder_.path().string()}).files);
    ASSERT_EQ(roll.shots.size(), 2u);
    EXPECT_EQ(roll.shots[0].moment, roll.shots[1].moment);
    EXPECT_EQ(roll.shots[0].faces, 0);
    EXPECT_EQ(roll.shots[1].faces, 1);
    EXPECT_EQ(roll.shots[0].reject, RejectReason::similar);
    EXPECT_EQ(roll.shots[1].reject, RejectReason::none);
    EXPECT_EQ(roll.shots[1].path, with_face);
}

TEST_F(CameraRollTest, HeifPhotosWithAndWithoutAThumbnail) {
    const HeifPicture photo = heif_picture(roll_scene(1, 1200, 900));
    const QByteArray with = encode_heif(photo, {HeifCodec::hevc, 1, false, 90, camera_exif_block("2026:08:01 10:00:00"), 400});
    const QByteArray without = encode_heif(photo, {HeifCodec::hevc, 1, false, 90, camera_exif_block("2026:08:01 11:00:00")});
    add("with.heic", with);
    add("without.heic", without);
    const CameraRoll roll = read_camera_roll(list_roll_files(std::vector{folder_.path().string()}).files);
    ASSERT_EQ(roll.shots.size(), 2u);
    for (const RollShot& shot : roll.shots) {
        EXPECT_EQ(shot.picture.width(), ROLL_PICTURE_SIDE) << shot.path;
        EXPECT_EQ(shot.picture.height(), ROLL_PICTURE_SIDE * 3 / 4) << shot.path;
        EXPECT_EQ(shot.time_source, ShotTimeSource::exif);
    }
}

// What a roll's reading made of each shot, by its file's name.
struct ShotOutcome {
    std::string name;
    int moment;
    int faces;
    RejectReason reject;
    bool chosen;

    bool operator==(const ShotOutcome&) const = default;
};

void PrintTo(const ShotOutcome& shot, std::ostream* os) {
    *os << shot.name << " (moment " << shot.moment << ", " << shot.faces << " faces, reject " << int(shot.reject)
        << (shot.chosen ? ", chosen)" : ")");
}

// The same shots as JPEGs and as an iPhone's HEIC grids of 512-pixel tiles
// without a thumbnail, whose judged pictures are reduced from their planes:
// the same moments, faces, rejections and choices.
TEST(CameraRollPictures, AHeicGridIsChosenAsTheSameShotAsAJpeg) {
    const QImage face_shown = portraits_on_canvas(800, 600, {QPoint(144, 0)});
    QImage face_hidden = face_shown.copy();
    const QRect face = portrait_face().translated(144, 0);
    QPainter(&face_hidden).drawImage(face.topLeft(), face_shown.copy(face).mirrored(false, true));
    struct Shot {
        const char* name;
        QImage picture;
        const char* date;
    };
    const Shot shots[] = {
        // A burst of three, the middle one sharp.
        {"burst_1", out_of_focus(roll_scene(10, 1024, 768, 0), 3), "2026:08:01 10:00:00"},
        {"burst_2", roll_scene(10, 1024, 768, 3), "2026:08:01 10:00:02"},
        {"burst_3", out_of_focus(roll_scene(10, 1024, 768, 6), 3), "2026:08:01 10:00:04"},
        {"shaken", out_of_focus(roll_scene(20, 1024, 768), 12), "2026:08:01 10:30:00"},
        {"lake", roll_scene(30, 1024, 768), "2026:08:01 11:00:00"},
        // The face upside down in the first, which the detector does not find.
        {"portrait_1", face_hidden, "2026:08:01 12:00:00"},
        {"portrait_2", face_shown, "2026:08:01 12:00:01"},
    };
    const auto outcomes = [&](bool jpeg) {
        const ScratchDirectory folder;
        for (const Shot& shot : shots) {
            HeifEncoding encoding;
            encoding.grid_tile = 512;
            encoding.exif = camera_exif_block(shot.date, "+09:00");
            write_file(folder / (std::string(shot.name) + (jpeg ? ".jpg" : ".heic")),
                       jpeg ? camera_jpeg(shot.picture, shot.date, "+09:00") : encode_heif(heif_picture(shot.picture), encoding));
        }
        CameraRoll roll = read_camera_roll(list_roll_files(std::vector{folder.path().string()}).files);
        EXPECT_TRUE(roll.skipped.empty());
        choose_shots(roll, 50);
        std::vector<ShotOutcome> read;
        for (const RollShot& shot : roll.shots)
            read.push_back({fs::path(shot.path).stem().string(), shot.moment, shot.faces, shot.reject, shot.chosen});
        return read;
    };
    const std::vector<ShotOutcome> from_jpegs = outcomes(true);
    ASSERT_EQ(from_jpegs.size(), std::size(shots));
    // The roll tells what it is made to tell.
    EXPECT_TRUE(from_jpegs[1].chosen);
    EXPECT_EQ(from_jpegs[3].reject, RejectReason::blurred);
    EXPECT_EQ(from_jpegs[6].faces, 1);
    EXPECT_TRUE(from_jpegs[6].chosen);
    EXPECT_EQ(outcomes(false), from_jpegs);
}

TEST_F(CameraRollTest, UnreadableFilesAreSkippedWithTheirReason) {
    const std::string good = add("good.jpg", camera_jpeg(roll_scene(1), "2026:08:01 10:00:00"));
    const std::string broken = add("broken.jpg", QByteArray("\xFF\xD8\xFF not a picture"));
    const std::string missing = (folder_ / "gone").string();
    const RollFiles files = list_roll_files(std::vector{folder_.path().string(), missing});
    ASSERT_EQ(files.skipped.size(), 1u);
    EXPECT_EQ(files.skipped[0].path, missing);
    const CameraRoll roll = read_camera_roll(files.files);
    ASSERT_EQ(roll.shots.size(), 1u);
    EXPECT_EQ(roll.shots[0].path, good);
    ASSERT_EQ(roll.skipped.size(), 1u);
    EXPECT_EQ(roll.skipped[0].path, broken);
    EXPECT_FALSE(roll.skipped[0].reason.empty());
}

TEST_F(CameraRollTest, ALivePhotoIsOneShotItsStills) {
    const ScratchDirectory scratch;
    const std::string still = (folder_ / "IMG_0417.JPG").string();
    make_still(still, "blue");
    write_bytes((folder_ / "IMG_0417.MOV").string(), motion_video((scratch / "made").string(), "blue", 1, "mov"));
    // A clip of its own name stays a clip.
    const std::string clip = (folder_ / "beach.mov").string();
    write_bytes(clip, motion_video((scratch / "made").string(), "red", 1, "mov"));
    const RollFiles files = list_roll_files(std::vector{folder_.path().string()});
    EXPECT_EQ(files.files, (std::vector{still, clip}));
}

TEST(ChooseShots, SpreadOverTheRollsTime) {
    // Thirty moments in the first hour, then one every two hours.
    CameraRoll roll;
    const auto add = [&](std::int64_t time, double score) {
        RollShot shot;
        shot.time = time;
        shot.score = score;
        shot.moment = static_cast<int>(roll.shots.size());
        roll.shots.push_back(std::move(shot));
    };
    for (int minute = 0; minute < 30; ++minute) add(minute * 120, 2.0);
    const std::vector<std::int64_t> later = {2 * 3600, 4 * 3600, 6 * 3600, 8 * 3600, 10 * 3600};
    for (const std::int64_t time : later) add(time, 0.5);
    RollShot rejected;
    rejected.time = 9 * 3600;
    rejected.score = 9;
    rejected.reject = RejectReason::blurred;
    roll.shots.insert(roll.shots.end() - 1, std::move(rejected));

    choose_shots(roll, 10);
    std::vector<std::int64_t> chosen;
    for (const RollShot& shot : roll.shots)
        if (shot.chosen) chosen.push_back(shot.time);
    ASSERT_EQ(chosen.size(), 10u);
    for (const std::int64_t time : later) EXPECT_NE(std::ranges::find(chosen, time), chosen.end()) << time;
    EXPECT_EQ(std::ranges::count(chosen, 9 * 3600), 0);
    EXPECT_TRUE(std::ranges::is_sorted(chosen));

    // Asking again starts afresh; fewer moments than asked: all of them.
    choose_shots(roll, 1);
    EXPECT_EQ(std::ranges::count_if(roll.shots, &RollShot::chosen), 1);
    choose_shots(roll, 50);
    EXPECT_EQ(std::ranges::count_if(roll.shots, &RollShot::chosen), 35);
}

TEST(ChooseShots, SlidesALengthHolds) {
    struct Case {
        double length, seconds;
        int slides;
    };
    const Case cases[] = {{30, 3, 10}, {31, 3, 10}, {2, 3, 1}, {45, 4.5, 10}, {600, 3, 50}, {0.1, 0.1, 1}};
    for (const Case& c : cases) EXPECT_EQ(slides_for_length(c.length, c.seconds), c.slides) << c.length << "/" << c.seconds;
}

}  // namespace
}  // namespace vistaloom
