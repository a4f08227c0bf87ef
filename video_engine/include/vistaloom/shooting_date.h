// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace vistaloom {

// The day a photo was taken, from its EXIF DateTimeOriginal.
struct ShootingDate {
    int year = 0;
    int month = 0;  // 1–12
    int day = 0;    // 1–31, a day the month has

    friend bool operator==(const ShootingDate&, const ShootingDate&) = default;
};

// The shooting date of the image file at `path` (JPEG, TIFF, WebP, HEIC or
// AVIF). None when the file cannot be read, keeps no EXIF block, or its
// DateTimeOriginal is missing or not a real day ("0000:00:00", a 30th of
// February, cut short, ...): the image's own decoding reports file errors.
std::optional<ShootingDate> read_shooting_date(const std::string& path);

// The same from the bytes of a whole file.
std::optional<ShootingDate> read_shooting_date(std::span<const std::uint8_t> file);

// The moment a photo was taken, from its EXIF DateTimeOriginal, with the
// OffsetTimeOriginal beside it when the camera wrote one.
struct ShootingTime {
    ShootingDate date;
    int hour = 0;    // 0–23
    int minute = 0;  // 0–59
    int second = 0;  // 0–59
    std::optional<int> utc_offset_minutes;  // east of UTC: "+09:00" is 540

    friend bool operator==(const ShootingTime&, const ShootingTime&) = default;
};

// What a photo's EXIF tells of its shot, every tag read in one pass over
// its block.
struct ShotExif {
    // The moment, by the same rules as read_shooting_date; none also when
    // the time of day is missing or not a real one. An offset that is not
    // "+HH:MM" or "-HH:MM" is left out.
    std::optional<ShootingTime> time;
    bool names_camera = false;  // a Make or Model that is not blank
};

// The same from the bytes of a whole file (as read_shooting_date reads them).
ShotExif read_shot_exif(std::span<const std::uint8_t> file);

// The date as a date stamp shows it: "2023年4月1日".
std::string date_stamp_text(const ShootingDate& date);

// The days a set of photos was taken, from the earliest to the latest, as
// a title card's subtitle shows them: "2026年8月3日" for one day,
// "2026年8月3日〜7日" within a month, "2026年8月3日〜9月2日" within a year,
// "2025年12月30日〜2026年1月2日" across years. None without any date.
std::optional<std::string> shooting_days_text(std::span<const ShootingDate> dates);

}  // namespace vistaloom
