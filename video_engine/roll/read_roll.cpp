// SPDX-License-Identifier: GPL-2.0-or-later
#include <vistaloom/camera_roll.h>

#include <QFile>
#include <QString>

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
#include "image_decoder.h"
#include "lanczos_resample.h"
#include "moments.h"
#include "parallel.h"
#include "shot_picture.h"
#include "shot_time.h"
#include "thumbnail_decoder.h"
#include "worker_pool.h"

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

// The file's bytes, mapped while the object lives (read when they cannot be).
class FileBytes {
public:
    explicit FileBytes(const std::string& path) : file_(QString::fromStdString(path)) {
        if (!file_.open(QIODevice::ReadOnly) || file_.size() <= 0) return;
        if (const uchar* mapped = file_.map(0, file_.size())) {
            bytes_ = {mapped, static_cast<std::size_t>(file_.size())};
            return;
        }
        copy_ = file_.readAll();
        bytes_ = {reinterpret_cast<const std::uint8_t*>(copy_.constData()), static_cast<std::size_t>(copy_.size())};
    }
    std::span<const std::uint8_t> bytes() const { return bytes_; }

private:
    QFile file_;
    QByteArray copy_;
    std::span<const std::uint8_t> bytes_;
};

ShotReading read_clip(const std::string& path) {
    ShotReading reading;
    reading.shot.path = path;
    reading.shot.clip = true;
    const ShotTime time = shot_time(path, std::nullopt);
    reading.shot.time = time.seconds;
    reading.shot.time_source = time.source;
    reading.shot.picture = decode_clip_thumbnail(path, ROLL_PICTURE_SIDE, ROLL_PICTURE_SIDE).picture;
    return reading;
}

ShotReading read_photo(const std::string& path) {
    ShotReading reading;
    RollShot& shot = reading.shot;
    shot.path = path;
    const FileBytes file(path);
    const std::span<const std::uint8_t> bytes = file.bytes();
    // Every tag in one reading of its EXIF.
    const ShotExif exif = read_shot_exif(bytes);
    const ShotTime time = shot_time(path, exif.time);
    shot.time = time.seconds;
    shot.time_source = time.source;
    reading.file_size = bytes.size();
    reading.file_hash = std::hash<std::string_view>{}(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    // Reduced as far as the decoder can while it stays as large as judged:
    // a JPEG by its scaled DCT, a HEIF file to a thumbnail it holds.
    DecodedImage decoded = decode_image(
        path, [](PixelSize full) { return thumbnail_size(full, {kJudgedSide, kJudgedSide}); }, 1);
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
    if (is_clip_path(path)) return shot_time(path, std::nullopt).seconds;
    const FileBytes file(path);
    return shot_time(path, read_shot_exif(file.bytes()).time).seconds;
}

CameraRoll read_camera_roll(std::span<const std::string> files, const RollReading& reading) {
    std::vector<std::optional<ShotReading>> read(files.size());
    std::vector<std::optional<SkippedRollFile>> problems(files.size());
    std::atomic<std::size_t> next{0}, done{0};
    std::mutex progress;
    // One band per thread, each taking the next file, so a slow file holds
    // back only its own thread.
    const int threads = std::max(1, std::min<int>(hardware_threads(), static_cast<int>(files.size())));
    parallel_for(threads, [&](int, int) {
        const ScopedSerialKernels serial;
        for (std::size_t i; (i = next++) < files.size();) {
            if (reading.cancel && reading.cancel->load()) return;
            try {
                read[i] = is_clip_path(files[i]) ? read_clip(files[i]) : read_photo(files[i]);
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
