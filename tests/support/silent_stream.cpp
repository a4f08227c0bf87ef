// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/silent_stream.h"

#include "ffmpeg_error.h"

#include <stdexcept>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/samplefmt.h>
}

namespace vistaloom::test_support {
namespace {

constexpr int sample_rate = 44100;

void check(int result, const char* what) {
    if (result < 0) throw std::runtime_error(std::string(what) + ": " + av_error_text(result));
}

}  // namespace

void SilentStream::add_stream(AVFormatContext* muxer) {
    const AVCodec* codec = avcodec_find_encoder_by_name("aac");
    if (!codec) throw std::runtime_error("no aac encoder");
    encoder_.reset(avcodec_alloc_context3(codec));
    encoder_->sample_fmt = AV_SAMPLE_FMT_FLTP;
    encoder_->sample_rate = sample_rate;
    encoder_->time_base = AVRational{1, sample_rate};
    av_channel_layout_default(&encoder_->ch_layout, 2);
    if (muxer->oformat->flags & AVFMT_GLOBALHEADER) encoder_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    check(avcodec_open2(encoder_.get(), codec, nullptr), "open aac");
    AVStream* stream = avformat_new_stream(muxer, nullptr);
    stream->time_base = encoder_->time_base;
    check(avcodec_parameters_from_context(stream->codecpar, encoder_.get()), "aac parameters");
    drain_.emplace(*encoder_, *stream, "silence", "the AAC encoder", ErrorKind::music_unusable);
    frame_.reset(av_frame_alloc());
    frame_->format = encoder_->sample_fmt;
    frame_->sample_rate = sample_rate;
    frame_->nb_samples = encoder_->frame_size;
    check(av_channel_layout_copy(&frame_->ch_layout, &encoder_->ch_layout), "layout");
    check(av_frame_get_buffer(frame_.get(), 0), "aac buffer");
}

void SilentStream::encode_until(double seconds, const PacketWriter& write) {
    ++calls_before_finish;
    while (static_cast<double>(next_sample_) / sample_rate < seconds) {
        encode_silence(write);
    }
}

void SilentStream::finish(double video_seconds, const PacketWriter& write) {
    // Whole frames only, never past the video's end.
    while (static_cast<double>(next_sample_ + encoder_->frame_size) / sample_rate <= video_seconds) {
        encode_silence(write);
    }
    drain_->flush(write);
}

void SilentStream::encode_silence(const PacketWriter& write) {
    check(av_frame_make_writable(frame_.get()), "writable");
    av_samples_set_silence(frame_->data, 0, frame_->nb_samples, 2, encoder_->sample_fmt);
    frame_->pts = next_sample_;
    next_sample_ += frame_->nb_samples;
    drain_->send(frame_.get(), write);
}

}  // namespace vistaloom::test_support
