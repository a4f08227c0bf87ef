// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vistaloom {

// A photo that carries a few seconds of video of its moment.
enum class MovingPhotoKind {
    none,          // a still photo
    live_photo,    // Apple: a MOV of the same name beside the still
    motion_photo,  // Google or Samsung: an MP4 inside the photo's own file
};

// Why a photo that claims a video is shown as its still.
enum class MotionFault {
    none,
    video_cut_short,      // the stated video is longer than what the file holds
    video_outside_file,   // the stated offset lies past the file's end
    video_not_found,      // no video starts where the file says it does
    video_undecodable,    // the video is there but does not play
    identifier_mismatch,  // the MOV beside the still belongs to another photo
};

// What a photo's motion is, and where its video lies.
struct MovingPhoto {
    MovingPhotoKind kind = MovingPhotoKind::none;
    MotionFault fault = MotionFault::none;
    // The file that holds the video (a Live Photo's MOV, or the photo) and
    // the bytes of it that are the video (both 0: the whole file).
    std::string video_path;
    std::uint64_t video_offset = 0;
    std::uint64_t video_length = 0;
    // The moment of the still in the video, in seconds, when the photo
    // states it (a Live Photo's is the middle of its MOV).
    std::optional<double> still_seconds;

    // Whether it has a video to play.
    bool plays() const { return kind != MovingPhotoKind::none && fault == MotionFault::none; }
};

// The motion of the photo at `path` as its files state it, read from the
// XMP and maker notes (exiv2), the MOV's keys (FFmpeg) and the bytes where
// they say the video lies; nothing is decoded. A file that cannot be read
// is a still; so is a clip.
MovingPhoto find_moving_photo(const std::string& path);
// The same from `file`, the bytes of the whole file at `path`, which a
// caller that reads the photo for more (its thumbnail) has at hand.
MovingPhoto find_moving_photo(const std::string& path, std::span<const std::uint8_t> file);

// The same, with the video opened and its first frame decoded: a video that
// does not play gives MotionFault::video_undecodable.
MovingPhoto check_moving_photo(const std::string& path);
MovingPhoto check_moving_photo(const std::string& path, std::span<const std::uint8_t> file);

// The length in seconds of the video of `photo` (found by the above), as
// its container tells it; none when the photo does not move or its video
// cannot be opened: the photo is then shown as its still.
std::optional<double> moving_video_seconds(const MovingPhoto& photo);

// The MOVs among `paths` that are the Live Photo video of a still also
// among them (by index): with moving photos they are one slide, the still's.
std::vector<std::size_t> live_videos_among(std::span<const std::string> paths);

}  // namespace vistaloom
