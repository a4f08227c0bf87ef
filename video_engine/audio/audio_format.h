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

}  // namespace vistaloom
