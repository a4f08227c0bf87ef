// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

extern "C" {
#include <libavutil/pixfmt.h>
}

namespace vistaloom::test_support {

// What a test needs to know about a finished video file, read back with
// libavformat and libavcodec the way a player would.
struct VideoProbe {
    std::string container;  // the demuxer's names, e.g. "mov,mp4,m4a,3gp,3g2,mj2"
    std::string video_codec;
    int width = 0;
    int height = 0;
    AVPixelFormat pixel_format = AV_PIX_FMT_NONE;
    double frame_rate = 0;
    double video_seconds = 0;
    std::int64_t video_frames = 0;  // decoded pictures
    AVColorPrimaries primaries = AVCOL_PRI_UNSPECIFIED;
    AVColorTransferCharacteristic transfer = AVCOL_TRC_UNSPECIFIED;
    AVColorSpace colorspace = AVCOL_SPC_UNSPECIFIED;
    AVColorRange range = AVCOL_RANGE_UNSPECIFIED;
    std::string audio_codec;  // empty without a sound stream
    double audio_seconds = 0;
    // Y, Cb, Cr at the centre of the first and the last picture.
    std::vector<std::uint8_t> first_centre_ycbcr;
    std::vector<std::uint8_t> last_centre_ycbcr;
};

// Reads and decodes the whole file. Throws std::runtime_error when the file
// cannot be opened or decoded.
VideoProbe probe_video(const std::filesystem::path& file);

// The four-letter names of the top-level boxes of an MP4 file, in order.
std::vector<std::string> mp4_top_level_boxes(const std::filesystem::path& file);

}  // namespace vistaloom::test_support
