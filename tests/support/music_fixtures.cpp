// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/music_fixtures.h"

#include "ffmpeg_error.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <numbers>
#include <stdexcept>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

#include "audio_handles.h"
#include "ffmpeg_ptr.h"

namespace vistaloom::test_support {

namespace {

void check(int code, const std::string& what) {
    if (code < 0) {
        throw std::runtime_error(what + ": " + av_error_text(code));
    }
}

using OutputPtr = OutputContextPtr;
using InputPtr = InputContextPtr;
using CodecPtr = CodecContextPtr;
using FramePtr = AvFramePtr;

OutputPtr open_output(const std::string& path, const char* format) {
    AVFormatContext* raw = nullptr;
    check(avformat_alloc_output_context2(&raw, nullptr, format, path.c_str()), "output " + path);
    return OutputPtr(raw);
}

void put_le(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

template <typename SampleAt>
void write_pcm_wav(const std::string& path, int rate, int channels, std::int64_t frames,
                   std::int64_t announced_frames, SampleAt sample_at) {
    std::ofstream out(path, std::ios::binary);
    const std::uint32_t block = 2 * channels;
    const std::uint32_t data_bytes = static_cast<std::uint32_t>(announced_frames * block);
    out.write("RIFF", 4);
    put_le(out, 36 + data_bytes, 4);
    out.write("WAVEfmt ", 8);
    put_le(out, 16, 4);
    put_le(out, 1, 2);  // PCM
    put_le(out, channels, 2);
    put_le(out, rate, 4);
    put_le(out, rate * block, 4);
    put_le(out, block, 2);
    put_le(out, 16, 2);
    out.write("data", 4);
    put_le(out, data_bytes, 4);
    for (std::int64_t i = 0; i < frames; ++i) {
        const auto value = static_cast<std::int16_t>(std::lround(sample_at(i) * 32767.0));
        for (int c = 0; c < channels; ++c) put_le(out, static_cast<std::uint16_t>(value), 2);
    }
    if (!out) throw std::runtime_error("cannot write " + path);
}

double tone_at(const Tone& tone, std::int64_t i, double frequency = 440.0) {
    return tone.amplitude * std::sin(2 * std::numbers::pi * frequency * static_cast<double>(i) / tone.sample_rate);
}

// The click track's samples, one channel.
std::vector<double> click_samples(const ClickTrack& track) {
    std::vector<double> samples(static_cast<std::size_t>(track.seconds * track.sample_rate));
    const auto burst = static_cast<std::int64_t>(0.05 * track.sample_rate);
    for (const double beat : track.beats) {
        const auto start = static_cast<std::int64_t>(std::ceil(beat * track.sample_rate));
        std::uint32_t noise = 2024;
        for (std::int64_t i = start; i < start + burst && i < static_cast<std::int64_t>(samples.size()); ++i) {
            if (i < 0) continue;
            noise = noise * 1103515245u + 12345u;
            const double t = static_cast<double>(i) / track.sample_rate - beat;
            const double white = static_cast<double>((noise >> 8) & 0xFFFF) / 32768.0 - 1.0;
            samples[static_cast<std::size_t>(i)] +=
                0.8 * std::exp(-t / 0.008) * (0.6 * white + 0.4 * std::sin(2 * std::numbers::pi * 1000.0 * t));
        }
    }
    return samples;
}

void drain_encoder(AVCodecContext* encoder, AVFormatContext* output, AVStream* stream, AVPacket* packet) {
    for (;;) {
        const int code = avcodec_receive_packet(encoder, packet);
        if (code == AVERROR(EAGAIN) || code == AVERROR_EOF) return;
        check(code, "encode");
        packet->stream_index = stream->index;
        av_packet_rescale_ts(packet, encoder->time_base, stream->time_base);
        check(av_interleaved_write_frame(output, packet), "write packet");
    }
}

}  // namespace

void write_wav(const std::string& path, const Tone& tone, double announced_seconds) {
    const auto frames = static_cast<std::int64_t>(tone.seconds * tone.sample_rate);
    const auto announced = std::max(frames, static_cast<std::int64_t>(announced_seconds * tone.sample_rate));
    write_pcm_wav(path, tone.sample_rate, tone.channels, frames, announced,
                  [&](std::int64_t i) { return tone_at(tone, i); });
}

void write_tone_wav(const std::string& path, const Tone& tone, double frequency) {
    const auto frames = static_cast<std::int64_t>(tone.seconds * tone.sample_rate);
    write_pcm_wav(path, tone.sample_rate, tone.channels, frames, frames,
                  [&](std::int64_t i) { return tone_at(tone, i, frequency); });
}

void write_constant_wav(const std::string& path, int sample_rate, double seconds, double value) {
    const auto frames = static_cast<std::int64_t>(seconds * sample_rate);
    write_pcm_wav(path, sample_rate, 2, frames, frames, [&](std::int64_t) { return value; });
}

std::vector<double> steady_beats(double bpm, double first, double until) {
    std::vector<double> beats;
    for (int k = 0; first + k * 60.0 / bpm < until; ++k) beats.push_back(first + k * 60.0 / bpm);
    return beats;
}

void write_click_wav(const std::string& path, const ClickTrack& track) {
    const std::vector<double> samples = click_samples(track);
    const auto frames = static_cast<std::int64_t>(samples.size());
    write_pcm_wav(path, track.sample_rate, track.channels, frames, frames,
                  [&](std::int64_t i) { return samples[static_cast<std::size_t>(i)]; });
}

void write_noise_wav(const std::string& path, int sample_rate, double seconds, double amplitude) {
    const auto frames = static_cast<std::int64_t>(seconds * sample_rate);
    std::uint32_t noise = 777;
    write_pcm_wav(path, sample_rate, 2, frames, frames, [&](std::int64_t) {
        noise = noise * 1103515245u + 12345u;
        return amplitude * (static_cast<double>((noise >> 8) & 0xFFFF) / 32768.0 - 1.0);
    });
}

namespace {

// A 32-bit float WAV of `frames` samples given one by one (the same on every
// channel), its middle tenth NaN, infinities and huge values.
void write_poisoned(const std::string& path, int sample_rate, int channels, std::uint32_t frames,
                    const std::function<double(std::int64_t)>& sample_at) {
    const std::uint32_t block = 4 * channels;
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    put_le(out, 36 + frames * block, 4);
    out.write("WAVEfmt ", 8);
    put_le(out, 16, 4);
    put_le(out, 3, 2);  // IEEE float
    put_le(out, channels, 2);
    put_le(out, sample_rate, 4);
    put_le(out, sample_rate * block, 4);
    put_le(out, block, 2);
    put_le(out, 32, 2);
    out.write("data", 4);
    put_le(out, frames * block, 4);
    const float poison[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(), 3e38f, -1e30f};
    for (std::uint32_t i = 0; i < frames; ++i) {
        const bool damaged = i >= frames * 9 / 20 && i < frames * 11 / 20;
        const float value = damaged ? poison[i % 5] : static_cast<float>(sample_at(i));
        for (int c = 0; c < channels; ++c) out.write(reinterpret_cast<const char*>(&value), 4);
    }
    if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace

void write_poisoned_float_wav(const std::string& path, const Tone& tone) {
    write_poisoned(path, tone.sample_rate, tone.channels,
                   static_cast<std::uint32_t>(tone.seconds * tone.sample_rate),
                   [&](std::int64_t i) { return tone_at(tone, i); });
}

void write_poisoned_float_wav(const std::string& path, const ClickTrack& track) {
    const std::vector<double> samples = click_samples(track);
    write_poisoned(path, track.sample_rate, track.channels, static_cast<std::uint32_t>(samples.size()),
                   [&](std::int64_t i) { return samples[static_cast<std::size_t>(i)]; });
}

std::string hls_playlist(const std::string& segment, int seconds) {
    const std::string length = std::to_string(seconds);
    return "#EXTM3U\n#EXT-X-TARGETDURATION:" + length + "\n#EXTINF:" + length + ".0,\n" + segment +
           "\n#EXT-X-ENDLIST\n";
}

namespace {

// Encodes `seconds` of the sound given sample by sample (the same on every
// channel); see encode_tone.
bool encode_sound(const std::string& path, const std::string& encoder_name, int sample_rate,
                  int channels, double seconds, const std::function<double(std::int64_t)>& sample_at) {
    const AVCodec* codec = avcodec_find_encoder_by_name(encoder_name.c_str());
    if (!codec) return false;
    bool planar_float = false, interleaved_16 = false;
    for (const AVSampleFormat* f = codec->sample_fmts; f && *f != AV_SAMPLE_FMT_NONE; ++f) {
        planar_float |= *f == AV_SAMPLE_FMT_FLTP;
        interleaved_16 |= *f == AV_SAMPLE_FMT_S16;
    }
    if (!planar_float && !interleaved_16) return false;
    const AVSampleFormat format = planar_float ? AV_SAMPLE_FMT_FLTP : AV_SAMPLE_FMT_S16;

    OutputPtr output = open_output(path, nullptr);
    CodecPtr encoder(avcodec_alloc_context3(codec));
    encoder->sample_fmt = format;
    encoder->sample_rate = sample_rate;
    encoder->bit_rate = 128000;
    encoder->time_base = AVRational{1, sample_rate};
    av_channel_layout_default(&encoder->ch_layout, channels);
    if (output->oformat->flags & AVFMT_GLOBALHEADER) encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    check(avcodec_open2(encoder.get(), codec, nullptr), "open " + encoder_name);

    AVStream* stream = avformat_new_stream(output.get(), nullptr);
    check(avcodec_parameters_from_context(stream->codecpar, encoder.get()), "stream parameters");
    stream->time_base = encoder->time_base;
    check(avio_open(&output->pb, path.c_str(), AVIO_FLAG_WRITE), "open " + path);
    check(avformat_write_header(output.get(), nullptr), "header");

    FramePtr frame(av_frame_alloc());
    PacketPtr packet(av_packet_alloc());
    const int frame_size = encoder->frame_size > 0 ? encoder->frame_size : 1024;
    const auto total = static_cast<std::int64_t>(seconds * sample_rate);
    for (std::int64_t start = 0; start < total; start += frame_size) {
        av_frame_unref(frame.get());
        frame->format = format;
        frame->sample_rate = sample_rate;
        frame->nb_samples = static_cast<int>(std::min<std::int64_t>(frame_size, total - start));
        check(av_channel_layout_copy(&frame->ch_layout, &encoder->ch_layout), "layout");
        check(av_frame_get_buffer(frame.get(), 0), "frame buffer");
        for (int i = 0; i < frame->nb_samples; ++i) {
            const double value = sample_at(start + i);
            for (int c = 0; c < channels; ++c) {
                if (planar_float) {
                    reinterpret_cast<float*>(frame->data[c])[i] = static_cast<float>(value);
                } else {
                    reinterpret_cast<std::int16_t*>(frame->data[0])[i * channels + c] =
                        static_cast<std::int16_t>(std::lround(value * 32767.0));
                }
            }
        }
        frame->pts = start;
        check(avcodec_send_frame(encoder.get(), frame.get()), "send frame");
        drain_encoder(encoder.get(), output.get(), stream, packet.get());
    }
    check(avcodec_send_frame(encoder.get(), nullptr), "flush");
    drain_encoder(encoder.get(), output.get(), stream, packet.get());
    check(av_write_trailer(output.get()), "trailer");
    return true;
}

}  // namespace

bool encode_tone(const std::string& path, const std::string& encoder, const Tone& tone) {
    return encode_sound(path, encoder, tone.sample_rate, tone.channels, tone.seconds,
                        [&](std::int64_t i) { return tone_at(tone, i); });
}

bool encode_clicks(const std::string& path, const std::string& encoder, const ClickTrack& track) {
    const std::vector<double> samples = click_samples(track);
    return encode_sound(path, encoder, track.sample_rate, track.channels, track.seconds,
                        [&](std::int64_t i) { return samples[static_cast<std::size_t>(i)]; });
}

std::string four_minute_click_mp3() {
    const std::string path = (std::filesystem::temp_directory_path() / "vistaloom-bench-clicks-4min.mp3").string();
    if (!std::filesystem::exists(path)) {
        const double seconds = 240;
        const ClickTrack track{44100, 2, seconds, steady_beats(128, 0.1, seconds)};
        if (!encode_clicks(path, "libmp3lame", track)) return "";
    }
    return path;
}

void damage_file(const std::string& path, double fraction, std::size_t length) {
    const auto size = std::filesystem::file_size(path);
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    file.seekp(static_cast<std::streamoff>(static_cast<double>(size) * fraction));
    std::uint32_t noise = 12345;
    for (std::size_t i = 0; i < length; ++i) {
        noise = noise * 1103515245u + 12345u;
        file.put(static_cast<char>(noise >> 16));
    }
    if (!file) throw std::runtime_error("cannot damage " + path);
}

void mux_alone(const std::string& path, MuxedStream& stream, double video_seconds) {
    OutputPtr output = open_output(path, "mp4");
    stream.add_stream(output.get());
    check(avio_open(&output->pb, path.c_str(), AVIO_FLAG_WRITE), "open " + path);
    check(avformat_write_header(output.get(), nullptr), "header");
    const PacketWriter write = [&](AVPacket* packet) {
        check(av_interleaved_write_frame(output.get(), packet), "write packet");
    };
    const auto frames = static_cast<int>(video_seconds * 24);
    for (int k = 1; k <= frames; ++k) stream.encode_until(k / 24.0, write);
    stream.finish(video_seconds, write);
    check(av_write_trailer(output.get()), "trailer");
}

double tone_amplitude(const std::vector<float>& samples, int rate, double frequency, double from, double to) {
    const auto first = static_cast<std::size_t>(std::max(0.0, from * rate));
    const auto last = std::min(samples.size(), static_cast<std::size_t>(to * rate));
    if (last <= first) return 0;
    double re = 0, im = 0;
    for (std::size_t i = first; i < last; ++i) {
        const double phase = 2 * std::numbers::pi * frequency * static_cast<double>(i) / rate;
        re += samples[i] * std::cos(phase);
        im += samples[i] * std::sin(phase);
    }
    return 2 * std::hypot(re, im) / static_cast<double>(last - first);
}

double Sound::rms(int channel, double from, double to) const {
    const auto& channel_samples = samples.at(channel);
    const auto begin = static_cast<std::size_t>(std::max(0.0, from * sample_rate));
    const auto end = std::min(channel_samples.size(), static_cast<std::size_t>(to * sample_rate));
    if (end <= begin) return 0;
    double sum = 0;
    for (std::size_t i = begin; i < end; ++i) sum += static_cast<double>(channel_samples[i]) * channel_samples[i];
    return std::sqrt(sum / static_cast<double>(end - begin));
}

double Sound::tone_level(double frequency, double from, double to) const {
    return tone_amplitude(samples.at(0), sample_rate, frequency, from, to);
}

Sound decode_sound(const std::string& path) {
    AVFormatContext* raw = nullptr;
    check(avformat_open_input(&raw, path.c_str(), nullptr, nullptr), "open " + path);
    InputPtr input(raw);
    check(avformat_find_stream_info(input.get(), nullptr), "stream info");
    Sound sound;
    for (unsigned i = 0; i < input->nb_streams; ++i)
        sound.audio_streams += input->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO;
    const AVCodec* codec = nullptr;
    const int index = av_find_best_stream(input.get(), AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (index < 0) return sound;
    const AVStream* stream = input->streams[index];
    if (stream->duration != AV_NOPTS_VALUE) sound.stream_seconds = stream->duration * av_q2d(stream->time_base);

    CodecPtr decoder(avcodec_alloc_context3(codec));
    check(avcodec_parameters_to_context(decoder.get(), stream->codecpar), "decoder parameters");
    decoder->pkt_timebase = stream->time_base;
    check(avcodec_open2(decoder.get(), codec, nullptr), "open decoder");
    sound.sample_rate = decoder->sample_rate;
    sound.channels = decoder->ch_layout.nb_channels;
    sound.samples.resize(sound.channels);

    ResamplerPtr resampler;
    PacketPtr packet(av_packet_alloc());
    FramePtr frame(av_frame_alloc());
    const auto receive = [&] {
        for (;;) {
            const int code = avcodec_receive_frame(decoder.get(), frame.get());
            if (code == AVERROR(EAGAIN) || code == AVERROR_EOF) return;
            check(code, "decode");
            if (!resampler) {
                SwrContext* swr = nullptr;
                check(swr_alloc_set_opts2(&swr, &frame->ch_layout, AV_SAMPLE_FMT_FLT, frame->sample_rate,
                                          &frame->ch_layout, static_cast<AVSampleFormat>(frame->format),
                                          frame->sample_rate, 0, nullptr),
                      "resampler");
                resampler.reset(swr);
                check(swr_init(swr), "resampler");
            }
            std::vector<float> interleaved(static_cast<std::size_t>(frame->nb_samples) * sound.channels);
            auto* out = reinterpret_cast<uint8_t*>(interleaved.data());
            const int got = swr_convert(resampler.get(), &out, frame->nb_samples,
                                        const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
            check(got, "convert");
            for (int i = 0; i < got; ++i)
                for (int c = 0; c < sound.channels; ++c) sound.samples[c].push_back(interleaved[i * sound.channels + c]);
        }
    };
    while (av_read_frame(input.get(), packet.get()) >= 0) {
        if (packet->stream_index == index) {
            check(avcodec_send_packet(decoder.get(), packet.get()), "send packet");
            receive();
        }
        av_packet_unref(packet.get());
    }
    check(avcodec_send_packet(decoder.get(), nullptr), "flush");
    receive();
    return sound;
}

}  // namespace vistaloom::test_support
