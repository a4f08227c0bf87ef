// SPDX-License-Identifier: GPL-2.0-or-later
#include "aac_stream.h"

#include <algorithm>
#include <cmath>

#include <vistaloom/engine_error.h>
#include "aac_bit_rate.h"
#include "audio_format.h"
#include "ffmpeg_error.h"
#include "music_samples.h"

namespace vistaloom {

AacStream::AacStream(MusicTrack track) : AacStream(std::make_unique<MusicTrack>(std::move(track))) {}

AacStream::AacStream(std::unique_ptr<SoundSource> sound)
    : sound_(std::move(sound)), frame_(av_frame_alloc()) {
    const std::string& path = sound_->name();
    if (!frame_) throw EngineError(ErrorKind::out_of_memory, path, "out of memory for the AAC encoder");
    const AVCodec* codec = avcodec_find_encoder_by_name("aac");
    if (!codec)
        throw EngineError(ErrorKind::internal, path, "the AAC encoder \"aac\" is not available");

    encoder_.reset(avcodec_alloc_context3(codec));
    if (!encoder_)
        throw EngineError(ErrorKind::out_of_memory, path, "out of memory for the AAC encoder");
    encoder_->sample_fmt = MUSIC_SAMPLE_FORMAT;
    encoder_->sample_rate = MUSIC_SAMPLE_RATE;
    encoder_->bit_rate = AAC_BIT_RATE;
    encoder_->time_base = AVRational{1, MUSIC_SAMPLE_RATE};
    // MP4 keeps the decoder setup in the file header, not in every packet.
    encoder_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (int code = av_channel_layout_copy(&encoder_->ch_layout, &MUSIC_CHANNEL_LAYOUT); code < 0)
        throw_ffmpeg_error(ErrorKind::internal, path, "cannot set up the AAC encoder", code);
    if (int code = avcodec_open2(encoder_.get(), codec, nullptr); code < 0)
        throw_ffmpeg_error(ErrorKind::internal, path, "cannot open the AAC encoder", code);

    frame_->format = MUSIC_SAMPLE_FORMAT;
    frame_->sample_rate = MUSIC_SAMPLE_RATE;
    frame_->nb_samples = encoder_->frame_size;
    if (int code = av_channel_layout_copy(&frame_->ch_layout, &MUSIC_CHANNEL_LAYOUT); code < 0 ||
        (code = av_frame_get_buffer(frame_.get(), 0)) < 0)
        throw_ffmpeg_error(ErrorKind::out_of_memory, path, "out of memory for the AAC encoder", code);
}

void AacStream::add_stream(AVFormatContext* muxer) {
    const std::string& path = sound_->name();
    AVStream* stream = avformat_new_stream(muxer, nullptr);
    if (!stream)
        throw EngineError(ErrorKind::out_of_memory, path,
                          "cannot add the music stream to the video file");
    if (int code = avcodec_parameters_from_context(stream->codecpar, encoder_.get()); code < 0)
        throw_ffmpeg_error(ErrorKind::internal, path, "cannot describe the music stream", code);
    stream->time_base = encoder_->time_base;
    drain_.emplace(*encoder_, *stream, path, "the AAC encoder", ErrorKind::music_unusable);
}

void AacStream::encode_until(double seconds, const PacketWriter& write) {
    const std::int64_t target = samples_before(seconds);
    const int frame_size = encoder_->frame_size;
    while (!track_ended_ && next_pts_ + frame_size <= target) encode_frame(frame_size, write);
}

void AacStream::finish(double video_seconds, const PacketWriter& write) {
    if (finished_) return;
    const std::int64_t target = samples_before(video_seconds);
    while (!track_ended_ && next_pts_ < target)
        encode_frame(static_cast<int>(std::min<std::int64_t>(encoder_->frame_size, target - next_pts_)), write);
    finished_ = true;
    drain_.value().flush(write);
}

void AacStream::encode_frame(int max_samples, const PacketWriter& write) {
    if (int code = av_frame_make_writable(frame_.get()); code < 0)
        throw_ffmpeg_error(ErrorKind::out_of_memory, sound_->name(),
                           "out of memory for the AAC encoder", code);
    const int count = sound_->read(frame_->data, max_samples);
    // Only the last frame may be shorter than the encoder's frame size.
    if (count < encoder_->frame_size) track_ended_ = true;
    if (count == 0) return;
    frame_->nb_samples = count;
    frame_->pts = next_pts_;
    next_pts_ += count;
    drain_.value().send(frame_.get(), write);
}

}  // namespace vistaloom
