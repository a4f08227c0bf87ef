// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "engine_error.h"
#include "rgb_image.h"
#include "shooting_date.h"

namespace vistaloom {

// Choosing a slideshow from a camera roll: folders and files read quickly
// (the shooting time, a small picture decoded reduced), put in shooting
// order, grouped into moments (a burst of look-alike shots, byte copies),
// and the best shot of as many moments as asked for, spread over the roll's
// time.

// The most files one roll reads.
inline constexpr std::size_t MAX_ROLL_FILES = 5000;

// The long side of a shot's picture, as the pick dialog shows it.
inline constexpr int ROLL_PICTURE_SIDE = 96;

// Where a shot's time comes from, most trusted first.
enum class ShotTimeSource {
    exif,       // EXIF DateTimeOriginal (with OffsetTimeOriginal when written)
    file_name,  // a date and time in the name, such as IMG_20260801_101500
    file_time,  // the file's modification time
};

// Why a shot is never chosen by itself.
enum class RejectReason {
    none,
    blurred,     // far blurrier than the roll's typical shot
    similar,     // another shot of its moment (or a byte copy) is better
    screenshot,  // no camera data, and a screen's shape or flat synthetic content
};

struct RollShot {
    std::string path;
    bool clip = false;
    // Seconds since 1970-01-01 UTC; a time without an offset is taken as
    // the system's local time.
    std::int64_t time = 0;
    ShotTimeSource time_source = ShotTimeSource::file_time;
    // The time as the camera's clock showed it, for showing: the EXIF time
    // as written (its offset orders the shots, it never shifts the clock),
    // the name's, or the file's in the system's local time.
    ShootingTime clock;
    RgbImage picture;  // upright, the long side at most ROLL_PICTURE_SIDE
    double sharpness = 0;      // variance of the Laplacian of the reduced grey picture
    double clipped_share = 0;  // of pixels nearly black or nearly white
    int faces = 0;
    double score = 0;  // higher is better, within a roll
    int moment = 0;    // shots of one moment share it; numbered from 0
    RejectReason reject = RejectReason::none;
    bool chosen = false;
};

// A file of the roll that could not be read, and why (in English, and by
// the kind of failure, which the window says in its own words).
struct SkippedRollFile {
    std::string path;
    std::string reason;
    ErrorKind kind = ErrorKind::image_unreadable;
};

struct CameraRoll {
    std::vector<RollShot> shots;  // in shooting order
    std::vector<SkippedRollFile> skipped;
};

// The photos and clips that `inputs` (folders, read with their subfolders,
// and files) name, each once, in name order. In folders only files named
// as photos or clips are taken, hidden files and folders left out; a file
// named directly is taken whatever its name. An input or subfolder that
// cannot be read goes to `skipped`. At most MAX_ROLL_FILES are listed: the
// caller tells the rest by `more_than_allowed`.
struct RollFiles {
    std::vector<std::string> files;
    std::vector<SkippedRollFile> skipped;
    bool more_than_allowed = false;
};
RollFiles list_roll_files(std::span<const std::string> inputs);

struct RollReading {
    // Called after each file, from any thread, with the files done so far.
    std::function<void(std::size_t done, std::size_t total)> progress;
    // Once set, the reading ends with RenderCancelled.
    const std::atomic<bool>* cancel = nullptr;
};

// The time of the photo or clip at `path`, by the same sources in the same
// order of trust as a roll's shots: seconds since 1970-01-01 UTC.
std::int64_t read_shot_time(const std::string& path);

// Reads every file (on the worker pool, as many at once as the memory
// budget holds by what each costs to read, at most one a core), orders the
// shots by time, groups them into moments and marks the rejects; none is
// chosen yet. A file that cannot be read is skipped with its reason.
CameraRoll read_camera_roll(std::span<const std::string> files, const RollReading& reading = {});

// Marks as chosen the best shots of at most `count` moments (rejects never),
// spread over the roll's time, and clears every other mark.
void choose_shots(CameraRoll& roll, int count);

// How many slides of `seconds_per_slide` a video of `length` seconds holds,
// at least 1 and at most MAX_SLIDES.
int slides_for_length(double length, double seconds_per_slide);

}  // namespace vistaloom
