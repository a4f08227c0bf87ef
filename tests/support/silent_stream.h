// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <optional>

#include "encoder_drain.h"
#include "ffmpeg_ptr.h"
#include "muxed_stream.h"

namespace vistaloom::test_support {

// A sound stream of silence encoded with FFmpeg's native AAC encoder: the
// simplest real stream to mux beside the video.
class SilentStream : public MuxedStream {
public:
    void add_stream(AVFormatContext* muxer) override;
    void encode_until(double seconds, const PacketWriter& write) override;
    void finish(double video_seconds, const PacketWriter& write) override;

    int calls_before_finish = 0;

private:
    // One whole frame of silence.
    void encode_silence(const PacketWriter& write);

    CodecContextPtr encoder_;
    AvFramePtr frame_;
    std::optional<EncoderDrain> drain_;
    std::int64_t next_sample_ = 0;
};

}  // namespace vistaloom::test_support
