// SPDX-License-Identifier: GPL-2.0-or-later
// A shot's time: the date in a file name, and the sources in their order
// of trust (EXIF, with its offset; the name; the file's time).
#include <gtest/gtest.h>

#include <QDateTime>
#include <QTimeZone>

#include <chrono>
#include <filesystem>
#include <optional>

#include "roll_fixtures.h"
#include "shot_time.h"
#include "support/scratch_directory.h"

namespace vistaloom {
namespace {

using namespace test_support;

struct NameCase {
    const char* name;
    std::optional<ShootingTime> time;
};

TEST(ShotTime, DateAndTimeInFileNames) {
    const ShootingTime at_1015{{2026, 8, 1}, 10, 15, 0, {}};
    const NameCase cases[] = {
        {"IMG_20260801_101500.jpg", at_1015},
        {"PXL_20260801_101500123.jpg", at_1015},
        {"Screenshot_2026-08-01-10-15-00.png", at_1015},
        {"2026-08-01 10.15.00.heic", at_1015},
        {"VID_20260801_101500.mp4", at_1015},
        {"IMG_20260801.jpg", std::nullopt},         // a day without its time
        {"IMG_20260231_101500.jpg", std::nullopt},  // no 31st of February
        {"IMG_20260801_251500.jpg", std::nullopt},  // no 25th hour
        {"DSC01234.jpg", std::nullopt},
        {"120260801_101500.jpg", std::nullopt},     // digits inside a longer number
        {"2026 08 01 10 15 00.jpg", std::nullopt},  // the day's parts apart by spaces
    };
    for (const NameCase& c : cases) EXPECT_EQ(time_in_file_name(c.name), c.time) << c.name;
}

// One reading of the EXIF gives the time, its offset and the camera.
TEST(ShotTime, ExifTimeWithItsOffsetAndTheCamera) {
    const QByteArray jpeg = encoded(roll_scene(1, 32, 24), "jpeg");
    struct Case {
        const char* date;
        const char* offset;
        const char* make;
        std::optional<ShootingTime> time;
        bool camera;
    };
    const ShootingDate day{2026, 8, 1};
    const Case cases[] = {
        {"2026:08:01 10:15:30", "+09:00", "Phone", ShootingTime{day, 10, 15, 30, 540}, true},
        {"2026:08:01 10:15:30", "-03:30", "Phone", ShootingTime{day, 10, 15, 30, -210}, true},
        {"2026:08:01 10:15:30", "+9:00", "Phone", ShootingTime{day, 10, 15, 30, {}}, true},  // not ±HH:MM
        {"2026:08:01 10:15:30", "", "", ShootingTime{day, 10, 15, 30, {}}, false},
        {"2026:08:01 10:15:30", "", "   ", ShootingTime{day, 10, 15, 30, {}}, false},
        {"2026:08:01", "+09:00", "Phone", std::nullopt, true},  // a day without its time
        {"2026:08:01 24:00:00", "", "Phone", std::nullopt, true},
    };
    for (const Case& c : cases) {
        const QByteArray file = test_support::jpeg_with_exif(jpeg, camera_exif_block(c.date, c.offset, c.make));
        const std::span bytes(reinterpret_cast<const std::uint8_t*>(file.constData()), static_cast<std::size_t>(file.size()));
        const ShotExif exif = read_shot_exif(bytes);
        EXPECT_EQ(exif.time, c.time) << c.date << " " << c.offset;
        EXPECT_EQ(exif.names_camera, c.camera) << c.make;
    }
}

TEST(ShotTime, ExifOffsetMakesTheMomentUniversal) {
    const std::int64_t tokyo = seconds_since_epoch({{2026, 8, 1}, 10, 0, 0, 540});
    const std::int64_t london = seconds_since_epoch({{2026, 8, 1}, 2, 30, 0, 0});
    EXPECT_EQ(london - tokyo, 90 * 60);
    EXPECT_EQ(tokyo, QDateTime(QDate(2026, 8, 1), QTime(1, 0), QTimeZone::utc()).toSecsSinceEpoch());
}

TEST(ShotTime, MostTrustedSourceWins) {
    const ScratchDirectory folder;
    const QImage picture = roll_scene(1, 64, 48);
    const auto file_time = QDateTime(QDate(2026, 8, 3), QTime(18, 0), QTimeZone::utc());
    const std::int64_t exif_time = seconds_since_epoch({{2026, 8, 1}, 9, 0, 0, 120});
    const std::int64_t name_time = seconds_since_epoch({{2026, 8, 2}, 12, 0, 0, {}});
    // The clock as the camera showed it: the EXIF's own 09:00 (07:00 UTC by
    // its offset), the name's, the file's time in the local zone.
    const QDateTime local_file_time = file_time.toLocalTime();
    const ShootingTime file_clock{{local_file_time.date().year(), local_file_time.date().month(), local_file_time.date().day()},
                                  local_file_time.time().hour(), local_file_time.time().minute(), 0,
                                  local_file_time.offsetFromUtc() / 60};
    struct Case {
        const char* name;
        QByteArray file;
        ShotTimeSource source;
        std::int64_t time;
        ShootingTime clock;
    };
    const Case cases[] = {
        {"IMG_20260802_120000.jpg", camera_jpeg(picture, "2026:08:01 09:00:00", "+02:00"), ShotTimeSource::exif,
         exif_time, {{2026, 8, 1}, 9, 0, 0, 120}},
        {"IMG_20260802_120000b.jpg", camera_jpeg(picture, "", ""), ShotTimeSource::file_name, name_time,
         {{2026, 8, 2}, 12, 0, 0, {}}},
        // A date EXIF cannot hold passes to the name.
        {"IMG_20260802_120000c.jpg", camera_jpeg(picture, "2026:08:01 99:00:00"), ShotTimeSource::file_name,
         name_time, {{2026, 8, 2}, 12, 0, 0, {}}},
        {"holiday.jpg", camera_jpeg(picture, ""), ShotTimeSource::file_time, file_time.toSecsSinceEpoch(),
         file_clock},
    };
    for (const Case& c : cases) {
        const std::string path = write_file(folder / c.name, c.file);
        std::filesystem::last_write_time(
            path, std::chrono::file_clock::from_sys(std::chrono::sys_seconds(std::chrono::seconds(
                      file_time.toSecsSinceEpoch()))));
        const ShotExif exif = read_shot_exif(std::span(reinterpret_cast<const std::uint8_t*>(c.file.constData()),
                                                       static_cast<std::size_t>(c.file.size())));
        const ShotTime time = shot_time(path, exif.time);
        EXPECT_EQ(time.source, c.source) << c.name;
        EXPECT_EQ(time.seconds, c.time) << c.name;
        EXPECT_EQ(time.clock, c.clock) << c.name;
    }
}

}  // namespace
}  // namespace vistaloom
