// SPDX-License-Identifier: GPL-2.0-or-later
#include "encoded_peak.h"

#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <vistaloom/engine_error.h>
#include "aac_stream.h"
#include "audio_format.h"
#include "ffmpeg_error.h"
#include "ffmpeg_ptr.h"
#include "loudness_meter.h"

namespace vistaloom {

double encoded_true_peak(std::unique_ptr<SoundSource> sound, double seconds) {
    const std::string name = sound->name();
    AacStream stream(std::move(sound));
    // A container that is never written: only its stream, for the encoder's setup.
    AVFormatContext* allocated = nullptr;
    if (int code = avformat_alloc_output_context2(&allocated, nullptr, "mp4", nullptr); code < 0)
        throw_ffmpeg_error(ErrorKind::internal, name, "cannot set up the sound's check", code);
    const OutputContextPtr container(allocated);
    stream.add_stream(container.get());

    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_AAC);
    if (!codec) throw EngineError(ErrorKind::internal, name, "no AAC decoder to check the sound with");
    const CodecContextPtr decoder(avcodec_alloc_context3(codec));
    const AvFramePtr frame(av_frame_alloc());
    if (!decoder || !frame) throw EngineError(ErrorKind::out_of_memory, name, "out of memory for the sound's check");
    if (int code = avcodec_parameters_to_context(decoder.get(), container->streams[0]->codecpar); code < 0)
        throw_ffmpeg_error(ErrorKind::internal, name, "cannot set up the sound's check", code);
    if (int code = avcodec_open2(decoder.get(), codec, nullptr); code < 0)
        throw_ffmpeg_error(ErrorKind::internal, name, "cannot open the sound's check", code);

    LoudnessMeter meter(LoudnessMeter::Measures::loudness_and_true_peak, name);
    const auto receive = [&] {
        while (avcodec_receive_frame(decoder.get(), frame.get()) >= 0) {
            if (frame->format == MUSIC_SAMPLE_FORMAT && frame->ch_layout.nb_channels == MUSIC_CHANNELS) {
                const float* planes[MUSIC_CHANNELS] = {reinterpret_cast<const float*>(frame->extended_data[0]),
                                                       reinterpret_cast<const float*>(frame->extended_data[1])};
                meter.add(planes, frame->nb_samples);
            }
            av_frame_unref(frame.get());
        }
    };
    const PacketWriter decode = [&](AVPacket* packet) {
        // A packet the decoder refuses says nothing of the peaks: it is skipped.
        if (avcodec_send_packet(decoder.get(), packet) >= 0) receive();
        av_packet_unref(packet);
    };
    stream.finish(seconds, decode);
    avcodec_send_packet(decoder.get(), nullptr);
    receive();
    return meter.measured().true_peak;
}

}  // namespace vistaloom
