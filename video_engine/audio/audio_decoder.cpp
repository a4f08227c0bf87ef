// SPDX-License-Identifier: GPL-2.0-or-later
#include "audio_decoder.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <vistaloom/engine_error.h>
#include "audio_format.h"
#include "ffmpeg_error.h"
#include "ffmpeg_options.h"

namespace vistaloom {
namespace {

// The containers taken as music, by FFmpeg's demuxer names ("mov" is MP4,
// M4A and MOV; "matroska" is also WebM; "aac" is ADTS; "ogg" holds Vorbis,
// Opus or FLAC). Playlists and other containers that point at further files
// or addresses (HLS, concat, ...) are refused before they read anything.
constexpr const char* MUSIC_CONTAINERS = "mp3,wav,mov,aac,ogg,flac,matroska";

// A seek lands this much before the time asked: a frame of AAC (or MP3)
// decodes whole only after the one before it, which then goes unheard.
constexpr double SEEK_PREROLL_SECONDS = 0.1;

}  // namespace

AudioDecoder::AudioDecoder(const std::string& path)
    : path_(path), packet_(av_packet_alloc()), decoded_(av_frame_alloc()) {
    if (!packet_ || !decoded_)
        throw EngineError(ErrorKind::out_of_memory, path_, "out of memory for the music decoder");

    const std::string url = file_url(path_);
    auto options = make_options(path_, {{"protocol_whitelist", FILES_ONLY},
                                        {"format_whitelist", MUSIC_CONTAINERS}});
    AVFormatContext* context = nullptr;
    const int opened = with_options(options, [&](AVDictionary** raw) {
        return avformat_open_input(&context, url.c_str(), nullptr, raw);
    });
    // A container off the list fails here too, as "Invalid argument".
    if (opened < 0)
        throw_ffmpeg_error(ErrorKind::music_unusable, path_, "cannot open the music file", opened);
    input_.reset(context);
    check_options_taken(path_, "the music demuxer", options);
    if (int code = avformat_find_stream_info(input_.get(), nullptr); code < 0)
        throw_ffmpeg_error(ErrorKind::music_unusable, path_,
                           "cannot read the music file's streams", code);

    const AVCodec* codec = nullptr;
    stream_index_ = av_find_best_stream(input_.get(), AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (stream_index_ < 0) {
        throw_ffmpeg_error(ErrorKind::music_unusable, path_,
                           "no playable sound in the music file", stream_index_);
    }
    // Cover art and other streams are never read.
    for (unsigned i = 0; i < input_->nb_streams; ++i)
        if (static_cast<int>(i) != stream_index_) input_->streams[i]->discard = AVDISCARD_ALL;

    const AVStream* stream = input_->streams[stream_index_];
    decoder_.reset(avcodec_alloc_context3(codec));
    if (!decoder_)
        throw EngineError(ErrorKind::out_of_memory, path_, "out of memory for the music decoder");
    if (int code = avcodec_parameters_to_context(decoder_.get(), stream->codecpar); code < 0)
        throw_ffmpeg_error(ErrorKind::music_unusable, path_, "cannot set up the music decoder", code);
    decoder_->pkt_timebase = stream->time_base;
    if (int code = avcodec_open2(decoder_.get(), codec, nullptr); code < 0)
        throw_ffmpeg_error(ErrorKind::music_unusable, path_, "cannot open the music decoder", code);
}

void AudioDecoder::seek_to(double seconds) {
    const AVStream& stream = *input_->streams[stream_index_];
    const double landing = std::max(0.0, seconds - SEEK_PREROLL_SECONDS);
    const std::int64_t target =
        av_rescale_q(std::llround(landing * AV_TIME_BASE), AV_TIME_BASE_Q, stream.time_base);
    // A file that cannot seek stays at its start: only slower.
    if (av_seek_frame(input_.get(), stream_index_, target, AVSEEK_FLAG_BACKWARD) >= 0)
        avcodec_flush_buffers(decoder_.get());
    start_seconds_ = seconds;
}

bool AudioDecoder::decode_more(AVAudioFifo& out) {
    const int before = av_audio_fifo_size(&out);
    while (!ended_ && av_audio_fifo_size(&out) == before) {
        if (input_ended_) {
            // The same loop as for packets, sent empty, drains the decoder.
            send_and_receive(nullptr, out);
            continue;
        }
        // A read error ends the sound there, exactly like the end of the file.
        if (av_read_frame(input_.get(), packet_.get()) < 0) {
            input_ended_ = true;
            continue;
        }
        if (packet_->stream_index == stream_index_) send_and_receive(packet_.get(), out);
        av_packet_unref(packet_.get());
    }
    return !ended_ || av_audio_fifo_size(&out) != before;
}

void AudioDecoder::send_and_receive(const AVPacket* packet, AVAudioFifo& out) {
    const bool flushing = packet == nullptr;
    if (int code = avcodec_send_packet(decoder_.get(), packet); code < 0 && code != AVERROR_EOF) {
        // A damaged packet is dropped by the decoder; the next one goes on.
        if (!flushing) return;
    }
    for (;;) {
        const int code = avcodec_receive_frame(decoder_.get(), decoded_.get());
        if (code == AVERROR(EAGAIN) && !flushing) return;
        if (code < 0) {
            // Damage inside a packet loses that packet's sound only; while
            // flushing, anything but a frame (the true end included) ends the sound.
            if (flushing || code == AVERROR_EOF) {
                drain_resampler(out);
                ended_ = true;
            }
            return;
        }
        convert(*decoded_, out);
        av_frame_unref(decoded_.get());
    }
}

// How many of the frame's samples come before the start seek_to asked
// for, by its timestamp; none for a frame without one.
int AudioDecoder::samples_before_start(const AVFrame& frame) const {
    if (!start_seconds_ || frame.best_effort_timestamp == AV_NOPTS_VALUE) return 0;
    const double at = static_cast<double>(frame.best_effort_timestamp) * av_q2d(decoder_->pkt_timebase);
    const auto before = std::llround((*start_seconds_ - at) * frame.sample_rate);
    return static_cast<int>(std::clamp<long long>(before, 0, frame.nb_samples));
}

void AudioDecoder::convert(const AVFrame& frame, AVAudioFifo& out) {
    if (frame.nb_samples <= 0) return;
    const int skipped = samples_before_start(frame);
    if (skipped == frame.nb_samples) return;
    start_seconds_.reset();
    const bool same_input = resampler_ && frame.format == resampler_format_ &&
                            frame.sample_rate == resampler_rate_ &&
                            av_channel_layout_compare(&frame.ch_layout, &resampler_layout_.get()) == 0;
    if (!same_input) configure_resampler(frame, out);
    if (skipped == 0) {
        write_converted(frame.extended_data, frame.nb_samples, out);
        return;
    }
    // The samples from the start on: each plane, or the one interleaved
    // plane, read from past the skipped ones.
    const auto format = static_cast<AVSampleFormat>(frame.format);
    const bool planar = av_sample_fmt_is_planar(format) != 0;
    const int channels = frame.ch_layout.nb_channels;
    const int step = av_get_bytes_per_sample(format) * (planar ? 1 : channels);
    std::vector<const uint8_t*> from(static_cast<std::size_t>(planar ? channels : 1));
    for (std::size_t plane = 0; plane < from.size(); ++plane)
        from[plane] = frame.extended_data[plane] + static_cast<std::ptrdiff_t>(skipped) * step;
    write_converted(from.data(), frame.nb_samples - skipped, out);
}

void AudioDecoder::configure_resampler(const AVFrame& frame, AVAudioFifo& out) {
    // Rates beyond any recording's come only from damaged headers, and
    // resampling from them costs out of all proportion: a few bytes of WAV
    // announcing 500 MHz would take minutes and gigabytes.
    if (frame.sample_rate < MIN_MUSIC_INPUT_RATE || frame.sample_rate > MAX_MUSIC_INPUT_RATE) {
        throw EngineError(ErrorKind::music_unusable, path_,
                          "the music's sample rate of " + std::to_string(frame.sample_rate) +
                              " Hz is not supported");
    }
    // Samples still held by a resampler for the old format are kept.
    drain_resampler(out);
    resampler_.reset();

    ChannelLayout input_layout;
    if (frame.ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
        // Files such as plain WAV give only a channel count.
        AVChannelLayout guessed{};
        av_channel_layout_default(&guessed, frame.ch_layout.nb_channels);
        if (int code = input_layout.assign(guessed); code < 0)
            throw_ffmpeg_error(ErrorKind::music_unusable, path_,
                               "cannot read the music's channel layout", code);
    } else if (int code = input_layout.assign(frame.ch_layout); code < 0) {
        throw_ffmpeg_error(ErrorKind::music_unusable, path_,
                           "cannot read the music's channel layout", code);
    }

    // FFmpeg 5.1 takes the layouts through non-const pointers but only reads them.
    AVChannelLayout output_layout = MUSIC_CHANNEL_LAYOUT;
    SwrContext* allocated = nullptr;
    if (int code = swr_alloc_set_opts2(&allocated, &output_layout, MUSIC_SAMPLE_FORMAT,
                                       MUSIC_SAMPLE_RATE, const_cast<AVChannelLayout*>(&input_layout.get()),
                                       static_cast<AVSampleFormat>(frame.format),
                                       frame.sample_rate, 0, nullptr);
        code < 0)
        throw_ffmpeg_error(ErrorKind::music_unusable, path_, "cannot set up the music resampler", code);
    ResamplerPtr resampler(allocated);
    if (input_layout.get().nb_channels == 1) {
        // Mono plays at full level on both sides, as it sounds from one speaker
        // (the default mix would lower it by 3 dB).
        const double both_sides[MUSIC_CHANNELS] = {1.0, 1.0};
        if (int code = swr_set_matrix(resampler.get(), both_sides, 1); code < 0)
            throw_ffmpeg_error(ErrorKind::music_unusable, path_,
                               "cannot set up the music resampler", code);
    }
    if (int code = swr_init(resampler.get()); code < 0)
        throw_ffmpeg_error(ErrorKind::music_unusable, path_, "cannot set up the music resampler", code);

    resampler_ = std::move(resampler);
    resampler_format_ = frame.format;
    resampler_rate_ = frame.sample_rate;
    if (int code = resampler_layout_.assign(frame.ch_layout); code < 0)
        throw_ffmpeg_error(ErrorKind::music_unusable, path_,
                           "cannot read the music's channel layout", code);
}

void AudioDecoder::drain_resampler(AVAudioFifo& out) {
    if (resampler_) write_converted(nullptr, 0, out);
}

void AudioDecoder::write_converted(const uint8_t* const* input, int input_samples, AVAudioFifo& out) {
    const int room = swr_get_out_samples(resampler_.get(), input_samples);
    if (room < 0)
        throw_ffmpeg_error(ErrorKind::music_unusable, path_, "cannot resample the music", room);
    if (room == 0) return;
    if (!converted_ || converted_->nb_samples < room) {
        AvFramePtr frame(av_frame_alloc());
        if (!frame) throw EngineError(ErrorKind::out_of_memory, path_, "out of memory for the music");
        frame->format = MUSIC_SAMPLE_FORMAT;
        frame->sample_rate = MUSIC_SAMPLE_RATE;
        frame->nb_samples = room;
        if (int code = av_channel_layout_copy(&frame->ch_layout, &MUSIC_CHANNEL_LAYOUT); code < 0)
            throw_ffmpeg_error(ErrorKind::out_of_memory, path_, "out of memory for the music", code);
        if (int code = av_frame_get_buffer(frame.get(), 0); code < 0)
            throw_ffmpeg_error(ErrorKind::out_of_memory, path_, "out of memory for the music", code);
        converted_ = std::move(frame);
    }
    const int produced =
        swr_convert(resampler_.get(), converted_->data, room, const_cast<const uint8_t**>(input), input_samples);
    if (produced < 0)
        throw_ffmpeg_error(ErrorKind::music_unusable, path_, "cannot resample the music", produced);
    if (produced == 0) return;
    if (av_audio_fifo_write(&out, reinterpret_cast<void**>(converted_->data), produced) < produced)
        throw EngineError(ErrorKind::out_of_memory, path_, "out of memory for the music");
}

}  // namespace vistaloom
