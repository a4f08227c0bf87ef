// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/samplefmt.h>
}

namespace vistaloom {

// The one format every music file is converted to: what the native "aac"
// encoder takes (planar float), at 48 kHz stereo whatever the file holds.
inline constexpr int MUSIC_SAMPLE_RATE = 48000;
inline constexpr int MUSIC_CHANNELS = 2;
inline constexpr AVSampleFormat MUSIC_SAMPLE_FORMAT = AV_SAMPLE_FMT_FLTP;
inline const AVChannelLayout MUSIC_CHANNEL_LAYOUT = AV_CHANNEL_LAYOUT_STEREO;

// The sample rates a music file may have: from telephone recordings to the
// fastest rates of studio formats.
inline constexpr int MIN_MUSIC_INPUT_RATE = 1000;
inline constexpr int MAX_MUSIC_INPUT_RATE = 768000;

}  // namespace vistaloom
