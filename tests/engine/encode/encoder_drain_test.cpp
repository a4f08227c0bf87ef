// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <vistaloom/engine_error.h>
#include "encoder_drain.h"
#include "ffmpeg_ptr.h"

namespace vistaloom {
namespace {

// A 64 × 64 H.264 encoder at 24 fps that holds pictures back (two frame
// threads), so some packets come only with the flush.
CodecContextPtr open_h264() {
    const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
    CodecContextPtr encoder(avcodec_alloc_context3(codec));
    encoder->width = 64;
    encoder->height = 64;
    encoder->pix_fmt = AV_PIX_FMT_YUV420P;
    encoder->time_base = AVRational{1, 24};
    encoder->framerate = AVRational{24, 1};
    encoder->thread_count = 2;
    EXPECT_EQ(avcodec_open2(encoder.get(), codec, nullptr), 0);
    return encoder;
}

AvFramePtr grey_picture() {
    AvFramePtr picture(av_frame_alloc());
    picture->format = AV_PIX_FMT_YUV420P;
    picture->width = 64;
    picture->height = 64;
    EXPECT_EQ(av_frame_get_buffer(picture.get(), 0), 0);
    for (int plane = 0; plane < 3; ++plane) {
        std::memset(picture->data[plane], 128, static_cast<std::size_t>(picture->linesize[plane]) * (plane ? 32 : 64));
    }
    return picture;
}

// Every packet reaches the writer once, for the stream it belongs to, timed
// in that stream's time base (the MP4 muxer picks its own), lasting one
// frame; the flush brings out what the encoder held back; a frame after the
// flush is an error naming the file.
TEST(EncoderDrain, WritesEveryPacketInItsStreamsTimeBaseAndFlushesTheRest) {
    const CodecContextPtr encoder = open_h264();
    AVFormatContext* raw = nullptr;
    ASSERT_GE(avformat_alloc_output_context2(&raw, nullptr, "mp4", nullptr), 0);
    const OutputContextPtr muxer(raw);
    ASSERT_NE(avformat_new_stream(muxer.get(), nullptr), nullptr);
    AVStream* stream = avformat_new_stream(muxer.get(), nullptr);
    ASSERT_NE(stream, nullptr);
    stream->time_base = AVRational{1, 12288};

    struct Written {
        int stream;
        std::int64_t pts;
        std::int64_t duration;
    };
    std::vector<Written> written;
    const PacketWriter record = [&](AVPacket* packet) {
        written.push_back({packet->stream_index, packet->pts, packet->duration});
        av_packet_unref(packet);
    };
    EncoderDrain drain(*encoder, *stream, "clip.mp4", "the H.264 encoder", ErrorKind::internal);
    const AvFramePtr picture = grey_picture();
    for (int k = 0; k < 10; ++k) {
        picture->pts = k;
        drain.send(picture.get(), record);
    }
    const std::size_t before_flush = written.size();
    drain.flush(record);
    EXPECT_LT(before_flush, 10u);
    ASSERT_EQ(written.size(), 10u);
    std::sort(written.begin(), written.end(), [](const auto& a, const auto& b) { return a.pts < b.pts; });
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(written[k].stream, 1) << k;
        EXPECT_EQ(written[k].pts, 512 * k) << k;
        EXPECT_EQ(written[k].duration, 512) << k;
    }

    try {
        drain.send(picture.get(), record);
        FAIL() << "a frame after the flush was taken";
    } catch (const EngineError& error) {
        EXPECT_TRUE(std::string(error.what()).starts_with("clip.mp4: the H.264 encoder refused a frame ("))
            << error.what();
        EXPECT_EQ(error.kind(), ErrorKind::internal);
    }
}

}  // namespace
}  // namespace vistaloom
