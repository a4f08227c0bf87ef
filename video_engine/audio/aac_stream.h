// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "audio_handles.h"
#include "encoder_drain.h"
#include "music_track.h"
#include "muxed_stream.h"
#include "sound_source.h"

namespace vistaloom {

// Encodes a music track as AAC (native "aac" encoder, 48 kHz stereo,
// 192 kb/s) beside the video in an MP4. The track's samples go through a
// FIFO-backed reader in whole encoder frames of 1024 samples.
//
// The sound never outlasts the video: encode_until only encodes frames that
// end by the given time, and finish stops at the video's end, cutting the
// last frame short. A track shorter than the video simply ends early.
class AacStream final : public MuxedStream {
public:
    // Opens the encoder, so that a missing encoder is found before writing
    // starts. Throws EngineError naming the music file.
    explicit AacStream(MusicTrack track);
    // The same for any sound, such as a mix of music and clips.
    explicit AacStream(std::unique_ptr<SoundSource> sound);

    void add_stream(AVFormatContext* muxer) override;
    void encode_until(double seconds, const PacketWriter& write) override;
    void finish(double video_seconds, const PacketWriter& write) override;

private:
    void encode_frame(int max_samples, const PacketWriter& write);

    std::unique_ptr<SoundSource> sound_;
    CodecContextPtr encoder_;
    AvFramePtr frame_;
    std::optional<EncoderDrain> drain_;  // once the stream exists
    std::int64_t next_pts_ = 0;          // in samples
    bool track_ended_ = false;
    bool finished_ = false;
};

}  // namespace vistaloom
