// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <array>
#include <string_view>

#include "image_types.h"

namespace vistaloom {

// The longest a clip plays in the video, in seconds; a longer one is cut there.
inline constexpr double MAX_CLIP_SECONDS = 60.0;

// Every container of video clips the engine reads (H.264, HEVC 8- and
// 10-bit, VP9 and AV1 inside, as FFmpeg decodes them), in the order the
// program lists them. Unlike images, a slide is taken as a clip by its
// file name, and the decoder then reads only these containers.
inline constexpr std::array<ImageFormat, 4> CLIP_FORMATS = {{
    {"MP4", {"mp4", ""}, {"video/mp4", ""}},
    {"MOV", {"mov", ""}, {"video/quicktime", ""}},
    {"M4V", {"m4v", ""}, {"video/x-m4v", ""}},
    {"WebM", {"webm", ""}, {"video/webm", ""}},
}};

// Whether the slide at `path` is a clip: its name ends in the extension of
// one of CLIP_FORMATS, in any case.
constexpr bool is_clip_path(std::string_view path) { return has_extension_of(path, CLIP_FORMATS); }

}  // namespace vistaloom
