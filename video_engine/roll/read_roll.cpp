// SPDX-License-Identifier: GPL-2.0-or-later
#include <vistaloom/camera_roll.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string_view>
#include <utility>

#include <vistaloom/clip_thumbnail.h>
#include <vistaloom/clip_types.h>
#include <vistaloom/engine_error.h>
#include <vistaloom/shooting_date.h>
#include "cancel_check.h"
#include "face_detector.h"
#include "file_bytes.h"
#include "image_decoder.h"
#include "lanczos_resample.h"
#include "moments.h"
#include "parallel.h"
#include "platform.h"
#include "read_budget.h"
#include "shot_picture.h"
#include "shot_time.h"
#include "thumbnail_decoder.h"

namespace vistaloom {
namespace {

// Screenshots are flat: a few colours cover most of their pixels.
constexpr double kFlatShare = 0.6;
// Faces are looked for at most this large: from about 70 pixels, an eighth
// of the long side.
constexpr int kFacesSide = 560;

RgbImage reduced(RgbImage picture, int side) {
    const PixelSize size = thumbnail_size({picture.width(), picture.height()}, {side, side});
    if (size.width == picture.width() && size.height == picture.height()) return picture;
    return resample_lanczos(picture.view(), size.width, size.height);
}

ShotReading read_clip(const std::string& path, ReadBudget& budget) {
    ShotReading reading;
    reading.shot.path = path;
    reading.shot.clip = true;
    const ShotTime time = shot_time(path, std::nullopt);
    reading.shot.time = time.seconds;
    reading.shot.time_source = time.source;
    reading.shot.clock = time.clock;
    const MemoryGate::Share held = budget.gate.take(budget.clip_cost);
    reading.shot.picture = decode_clip_thumbnail(path, ROLL_PICTURE_SIDE, ROLL_PICTURE_SIDE).picture;
    return reading;
}

// The file is opened once: its EXIF, its header and, once the budget holds
// what its decode costs, all its bytes are read from the one map of it.
ShotReading read_photo(const std::string& path, ReadBudget& budget) {
    ShotReading reading;
    RollShot& shot = reading.shot;
    shot.path = path;
    const FileBytes file(path);
    const std::span<const std::uint8_t> bytes = file.bytes();
    const ShotExif exif = read_shot_exif(bytes);
    const ShotTime time = shot_time(path, exif.time);
    shot.time = time.seconds;
    shot.time_source = time.source;
    shot.clock = time.clock;
    ImageFile image(path, bytes);
    const int threads = budget.decoder_threads(photo_read_cost(image, bytes.size()));
    const MemoryGate::Share held = budget.gate.take(photo_read_cost(image, bytes.size(), threads));

    reading.file_size = bytes.size();
    reading.file_hash = std::hash<std::string_view>{}(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    DecodedImage decoded = image.decode(judged_decode_need(), kJudgedDecodeMargin, HeifReduction::planar, threads);
    RgbImage decoded_pixels = reduced(std::move(decoded.pixels), kFacesSide);
    const bool screen_shape = !exif.names_camera && has_screen_shape(decoded.full.width, decoded.full.height);
    // Faces on the picture before it is reduced to the judged size: the
    // larger it is, the smaller the faces that show.
    if (!screen_shape) shot.faces = static_cast<int>(detect_large_faces(decoded_pixels.view()).size());
    RgbImage judged = reduced(std::move(decoded_pixels), kJudgedSide);
    const PictureFeatures features = picture_features(judged.view());
    shot.sharpness = features.sharpness;
    shot.clipped_share = features.clipped_share;
    reading.picture_hash = features.hash;
    reading.screenshot = screen_shape || (!exif.names_camera && features.flat_share > kFlatShare);
    if (reading.screenshot) shot.faces = 0;
    shot.picture = reduced(std::move(judged), ROLL_PICTURE_SIDE);
    return reading;
}

}  // namespace

std::int64_t read_shot_time(const std::string& path) {
    std::optional<ShootingTime> exif;
    if (!is_clip_path(path)) {
        try {
            const FileBytes file(path);
            exif = read_shot_exif(file.bytes()).time;
        } catch (const EngineError&) {
            // A file that cannot be read is timed by its name or its date, as a clip is.
        }
    }
    return shot_time(path, exif).seconds;
}

CameraRoll read_camera_roll(std::span<const std::string> files, const RollReading& reading) {
    std::vector<std::optional<ShotReading>> read(files.size());
    std::vector<std::optional<SkippedRollFile>> problems(files.size());
    std::atomic<std::size_t> next{0}, done{0};
    std::mutex progress;
    // What a read's decoders free on its thread goes back to the system at
    // once, so that it is free for the next read on any thread, as the
    // budget counts on.
    platform::return_large_blocks_when_freed();
    // One band per reader, each taking the next file, so a slow file holds
    // back only its own reader.
    ReadBudget budget(this_machine(), files.size());
    parallel_for(budget.readers, [&](int, int) {
        const ScopedSerialKernels serial;
        for (std::size_t i; (i = next++) < files.size();) {
            if (reading.cancel && reading.cancel->load()) return;
            try {
                read[i] = is_clip_path(files[i]) ? read_clip(files[i], budget) : read_photo(files[i], budget);
            } catch (const EngineError& error) {
                // The reason alone: the list names the file.
                const std::string_view message = error.what();
                const std::string lead = error.file() + ": ";
                problems[i] = SkippedRollFile{
                    files[i], std::string(message.starts_with(lead) ? message.substr(lead.size()) : message),
                    error.kind()};
            } catch (const std::bad_alloc&) {
                problems[i] = SkippedRollFile{files[i], "out of memory", ErrorKind::out_of_memory};
            }
            const std::size_t finished = ++done;
            if (reading.progress) {
                const std::lock_guard lock(progress);
                reading.progress(finished, files.size());
            }
        }
    }, 1);
    check_cancel(reading.cancel);

    CameraRoll roll;
    std::vector<ShotReading> readings;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (read[i]) readings.push_back(std::move(*read[i]));
        else roll.skipped.push_back(problems[i].value_or(SkippedRollFile{files[i], "could not be read"}));
    }
    roll.shots = group_into_moments(std::move(readings));
    return roll;
}

}  // namespace vistaloom
