// SPDX-License-Identifier: GPL-2.0-or-later
#include "video_encoding.h"

#include <algorithm>

#include "aac_bit_rate.h"

namespace vistaloom {
namespace {

constexpr double KEY_INTERVAL_SECONDS = 2;
// Keeps the SSIM of the standard file against the lossless frames in well
// under half its size with the preset "superfast" and the look-ahead of
// "veryfast" (bench/destinations_bench.sh). The macroblock tree spends the
// bits where later frames take them from: a zoom over a still photo is
// mostly such bits.
constexpr int QUALITY_CRF = 21;
constexpr const char* QUALITY_PRESET = "superfast";
// What "veryfast" has of its own; the same for both presets.
constexpr const char* LOOK_AHEAD = "mbtree=1:rc-lookahead=10";
// Two passes spend a fixed budget: "veryfast" spends it better, on a
// picture that a cap has mostly made smaller too.
constexpr const char* TWO_PASS_PRESET = "veryfast";
// Two passes make every frame twice; twice the encoder's threads keep them
// within the time of the others, at no cost in size (x264 loses little
// below a dozen frame threads).
constexpr int TWO_PASS_THREADS = 8;
// What that target takes on photos at 1080 × 1920 (1.75 Mbit/s on the
// benchmark's minute), for the size shown before writing; it scales with
// the picture's pixels.
constexpr double QUALITY_BIT_RATE_FULL_HD = 1'750'000;
constexpr double FULL_HD_PIXELS = 1080.0 * 1920.0;
// A cap that leaves more than four times that is no limit in practice:
// the quality target runs under it, held to it by the buffer. Nearer, the
// two passes aim at it.
constexpr double CAP_IS_FAR = 4;
// Level 4.2 of High allows 62.5 Mbit/s and as large a buffer.
constexpr std::int64_t LEVEL_MAX_BIT_RATE = 50'000'000;
// Room left under a size cap for the container's index and for the rate
// control missing its aim by a little.
constexpr double CAP_MARGIN = 0.04;

}  // namespace

VideoEncoding encoding_for(Destination destination, CanvasSize picture, int fps, double seconds,
                           bool with_sound) {
    VideoEncoding encoding;
    if (destination == Destination::standard) return encoding;
    encoding.standard = false;
    encoding.key_interval = static_cast<int>(KEY_INTERVAL_SECONDS * fps);
    encoding.crf = QUALITY_CRF;
    encoding.preset = QUALITY_PRESET;
    encoding.x264_params = LOOK_AHEAD;
    const double pixels = static_cast<double>(picture.width) * picture.height;
    const auto quality_rate =
        static_cast<std::int64_t>(QUALITY_BIT_RATE_FULL_HD * pixels / FULL_HD_PIXELS);
    encoding.max_bit_rate = LEVEL_MAX_BIT_RATE;
    encoding.expected_bit_rate = quality_rate;

    const std::optional<std::int64_t> cap = limits_of(destination).largest_bytes;
    if (cap && seconds > 0) {
        const double sound_bits = with_sound ? static_cast<double>(AAC_BIT_RATE) * seconds : 0.0;
        const double video_bits = static_cast<double>(*cap) * 8 * (1 - CAP_MARGIN) - sound_bits;
        const auto budget = static_cast<std::int64_t>(std::max(video_bits / seconds, 0.0));
        if (budget < CAP_IS_FAR * static_cast<double>(quality_rate)) {
            encoding.average_bit_rate = std::max<std::int64_t>(budget, 1000);
            encoding.preset = TWO_PASS_PRESET;
            encoding.threads = TWO_PASS_THREADS;
            encoding.expected_bit_rate = encoding.average_bit_rate;
        } else {
            encoding.max_bit_rate = std::min(encoding.max_bit_rate, budget);
        }
    }
    // A buffer of one second at the highest rate.
    encoding.buffer_bits = encoding.max_bit_rate;
    return encoding;
}

}  // namespace vistaloom
