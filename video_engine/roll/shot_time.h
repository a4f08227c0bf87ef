// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include <vistaloom/camera_roll.h>
#include <vistaloom/shooting_date.h>

namespace vistaloom {

struct ShotTime {
    std::int64_t seconds = 0;  // since 1970-01-01 UTC
    ShotTimeSource source = ShotTimeSource::file_time;
    ShootingTime clock;        // as RollShot's
};

// A shooting time in seconds since 1970 UTC; one without an offset is taken
// as the system's local time.
std::int64_t seconds_since_epoch(const ShootingTime& time);

// The date and time a file's name holds, such as IMG_20260801_101500,
// PXL_20260801_101500123, 2026-08-01 10.15.00 or
// Screenshot_2026-08-01-10-15-00: the year (1970–2099), month, day, hour,
// minute and second in that order, each pair of digits alone or apart by
// one of "-_. :" (the year from the day by nothing or one of "-_."). None
// when no real moment stands there.
std::optional<ShootingTime> time_in_file_name(std::string_view name);

// The time of the shot at `path` whose EXIF gives `exif` (none for a clip),
// from the most trusted source that has one: its EXIF, its name, the file's
// modification time.
ShotTime shot_time(const std::filesystem::path& path, const std::optional<ShootingTime>& exif);

}  // namespace vistaloom
