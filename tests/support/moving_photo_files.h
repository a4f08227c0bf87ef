// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <optional>
#include <string>

// Moving photos made by the tests: a JPEG still written by FFmpeg, its XMP
// or maker note written with exiv2, and a short video (FFmpeg's libx264)
// appended to it or beside it.
namespace vistaloom::test_support {

// A JPEG of one colour (FFmpeg's colour names), `width` × `height`.
void make_still(const std::string& path, const std::string& colour, int width = 320, int height = 240);

// The bytes of an MP4 of one colour, `seconds` long, at 30 fps.
std::string motion_video(const std::string& scratch_path, const std::string& colour, double seconds,
                         const std::string& container = "mp4", const std::string& identifier = "");

// How a Motion Photo says where its video lies.
enum class MotionForm {
    camera,       // Camera:MotionPhoto and Container:Directory's Item:Length
    micro_video,  // GCamera:MicroVideo and GCamera:MicroVideoOffset
    samsung,      // no XMP: the "MotionPhoto_Data" marker, then the video
};

// The still at `path` made a Motion Photo: its XMP as `form` says (the
// video's length stated as `stated_length`, else the video's own, and the
// still's moment when given), and `video` appended.
void make_motion_photo(const std::string& path, MotionForm form, const std::string& video,
                       std::optional<long long> presentation_us, std::optional<long long> stated_length = {});

// An Apple maker note holding `identifier` as the content identifier, in
// the still at `path` (its Make set to Apple).
void set_apple_identifier(const std::string& path, const std::string& identifier);

// The file at `path` written with `bytes`.
void write_bytes(const std::string& path, const std::string& bytes);

}  // namespace vistaloom::test_support
