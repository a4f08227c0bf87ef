// SPDX-License-Identifier: GPL-2.0-or-later
#include "encoder_drain.h"

#include "ffmpeg_error.h"

namespace vistaloom {

EncoderDrain::EncoderDrain(AVCodecContext& encoder, const AVStream& stream, std::string name,
                           std::string encoder_name, ErrorKind failure_kind)
    : encoder_(encoder),
      stream_(stream),
      name_(std::move(name)),
      encoder_name_(std::move(encoder_name)),
      failure_kind_(failure_kind),
      packet_(av_packet_alloc()) {
    if (!packet_) fail("out of memory for " + encoder_name_, AVERROR(ENOMEM));
}

void EncoderDrain::send(const AVFrame* frame, const PacketWriter& write) {
    const int sent = avcodec_send_frame(&encoder_, frame);
    if (sent < 0) fail(encoder_name_ + " refused a frame", sent);
    AVPacket* packet = packet_.get();
    while (true) {
        const int received = avcodec_receive_packet(&encoder_, packet);
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return;
        if (received < 0) fail(encoder_name_ + " failed", received);
        // A video packet left without a length lasts one frame; the last
        // picture would otherwise have no length in the file.
        if (packet->duration == 0 && encoder_.framerate.num > 0) {
            packet->duration = av_rescale_q(1, av_inv_q(encoder_.framerate), encoder_.time_base);
        }
        av_packet_rescale_ts(packet, encoder_.time_base, stream_.time_base);
        packet->stream_index = stream_.index;
        write(packet);
        av_packet_unref(packet);  // whatever the writer left of it
    }
}

void EncoderDrain::fail(const std::string& what, int error, SourceLocation where) const {
    throw_ffmpeg_error(failure_kind_, name_, what, error, where);
}

}  // namespace vistaloom
