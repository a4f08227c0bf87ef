// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <string>

#include <vistaloom/canvas.h>
#include <vistaloom/destination.h>

namespace vistaloom {

// How the H.264 stream of one destination is encoded.
struct VideoEncoding {
    // The file as it has always been written ("ultrafast", Constrained
    // Baseline, x264's own key frames); every other field is unused.
    bool standard = true;
    int key_interval = 0;  // the most frames from one key frame to the next
    const char* preset = "";  // libx264's
    const char* x264_params = "";  // x264's own options over the preset
    // The encoder's own threads: 4, as the standard file has always had.
    int threads = 4;
    // The constant rate factor of a quality target; unused with two passes.
    int crf = 0;
    // Over 0: two passes aimed at this average, in bits per second.
    std::int64_t average_bit_rate = 0;
    // The decoder's buffer (VBV) the stream stays within, in bits per second
    // and bits.
    std::int64_t max_bit_rate = 0;
    std::int64_t buffer_bits = 0;
    // The bits per second the stream is expected to take.
    std::int64_t expected_bit_rate = 0;

    // Of two passes, the one a writer runs (1 or 2; 0 with one pass) and
    // the file the first leaves its statistics in for the second. The first
    // pass writes no video.
    int pass = 0;
    std::string stats_file;

    bool two_pass() const { return average_bit_rate > 0; }
};

// The encoding of a video of `seconds` whose picture is `picture` (as
// picture_size gives it) at `fps`, for `destination`.
VideoEncoding encoding_for(Destination destination, CanvasSize picture, int fps, double seconds,
                           bool with_sound);

}  // namespace vistaloom
