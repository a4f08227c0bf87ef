// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>

#include <vistaloom/engine_error.h>
#include <vistaloom/source_location.h>

#include "ffmpeg_ptr.h"
#include "muxed_stream.h"

namespace vistaloom {

// The one way a frame goes into an encoder and its packets into the muxer.
// send() gives the encoder a frame, or nullptr for the end of the stream,
// which flushes it, then writes every packet the encoder has ready: stamped
// with the stream's index and its timestamps rescaled from the encoder's
// time base to the stream's, which the muxer may have changed while writing
// the header. Every failure is thrown as EngineError naming the file.
class EncoderDrain {
public:
    // `encoder` is open and `stream` is where its packets go; both must
    // outlive the drain. Errors read "{name}: {encoder_name} failed (...)"
    // and are of `failure_kind`, unless memory or the disk ran out.
    EncoderDrain(AVCodecContext& encoder, const AVStream& stream, std::string name,
                 std::string encoder_name, ErrorKind failure_kind);

    void send(const AVFrame* frame, const PacketWriter& write);
    void flush(const PacketWriter& write) { send(nullptr, write); }

private:
    [[noreturn]] void fail(const std::string& what, int error,
                           SourceLocation where = SourceLocation::current()) const;

    AVCodecContext& encoder_;
    const AVStream& stream_;
    std::string name_;
    std::string encoder_name_;
    ErrorKind failure_kind_;
    PacketPtr packet_;
};

}  // namespace vistaloom
