// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <functional>

extern "C" {
struct AVFormatContext;
struct AVPacket;
}

namespace vistaloom {

// Hands one encoded packet to the muxer. The packet carries its stream index
// and timestamps in that stream's time base; the callee takes its data.
// Throws EngineError when the packet cannot be written.
using PacketWriter = std::function<void(AVPacket* packet)>;

// A stream the MP4 writer muxes beside the video (the music track). The
// writer calls add_stream before it writes the header, then encode_until
// after every video frame so the packets interleave by time, and finish once
// the last video frame is written.
class MuxedStream {
public:
    virtual ~MuxedStream() = default;
    // Adds the stream and opens its encoder. Called before the header.
    virtual void add_stream(AVFormatContext* muxer) = 0;
    // Encodes everything that starts before `seconds` of the video.
    virtual void encode_until(double seconds, const PacketWriter& write) = 0;
    // Encodes the rest up to `video_seconds` (never beyond) and flushes the encoder.
    virtual void finish(double video_seconds, const PacketWriter& write) = 0;
};

}  // namespace vistaloom
