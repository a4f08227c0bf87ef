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

// The date as a date stamp shows it: "2023年4月1日".
std::string date_stamp_text(const ShootingDate& date);

}  // namespace vistaloom
