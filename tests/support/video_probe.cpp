// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/video_probe.h"

#include <fstream>
#include <stdexcept>

#include "ffmpeg_ptr.h"

namespace vistaloom::test_support {
namespace {

std::vector<std::uint8_t> centre_ycbcr(const AVFrame& picture) {
    const int x = picture.width / 2;
    const int y = picture.height / 2;
    return {picture.data[0][y * picture.linesize[0] + x],
            picture.data[1][(y / 2) * picture.linesize[1] + x / 2],
            picture.data[2][(y / 2) * picture.linesize[2] + x / 2]};
}

}  // namespace

VideoProbe probe_video(const std::filesystem::path& file) {
    VideoProbe probe;
    AVFormatContext* raw_input = nullptr;
    if (avformat_open_input(&raw_input, file.c_str(), nullptr, nullptr) < 0) {
        throw std::runtime_error("cannot open " + file.string());
    }
    InputContextPtr input(raw_input);
    if (avformat_find_stream_info(input.get(), nullptr) < 0) {
        throw std::runtime_error("no stream info in " + file.string());
    }
    const int video_index = av_find_best_stream(input.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (video_index < 0) {
        throw std::runtime_error("no video stream in " + file.string());
    }
    probe.container = input->iformat->name;
    const AVStream* video = input->streams[video_index];
    const AVCodecParameters* parameters = video->codecpar;
    probe.video_codec = avcodec_get_name(parameters->codec_id);
    probe.width = parameters->width;
    probe.height = parameters->height;
    probe.pixel_format = static_cast<AVPixelFormat>(parameters->format);
    probe.frame_rate = av_q2d(video->avg_frame_rate);
    probe.video_seconds = static_cast<double>(video->duration) * av_q2d(video->time_base);
    probe.primaries = parameters->color_primaries;
    probe.transfer = parameters->color_trc;
    probe.colorspace = parameters->color_space;
    probe.range = parameters->color_range;

    const int audio_index = av_find_best_stream(input.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (audio_index >= 0) {
        const AVStream* audio = input->streams[audio_index];
        probe.audio_codec = avcodec_get_name(audio->codecpar->codec_id);
        probe.audio_seconds = static_cast<double>(audio->duration) * av_q2d(audio->time_base);
    }

    const AVCodec* codec = avcodec_find_decoder(parameters->codec_id);
    CodecContextPtr decoder(avcodec_alloc_context3(codec));
    avcodec_parameters_to_context(decoder.get(), parameters);
    if (avcodec_open2(decoder.get(), codec, nullptr) < 0) {
        throw std::runtime_error("cannot open a decoder for " + file.string());
    }
    PacketPtr packet(av_packet_alloc());
    AvFramePtr picture(av_frame_alloc());
    auto drain = [&] {
        while (avcodec_receive_frame(decoder.get(), picture.get()) >= 0) {
            if (probe.video_frames == 0) probe.first_centre_ycbcr = centre_ycbcr(*picture);
            probe.last_centre_ycbcr = centre_ycbcr(*picture);
            ++probe.video_frames;
            av_frame_unref(picture.get());
        }
    };
    while (av_read_frame(input.get(), packet.get()) >= 0) {
        if (packet->stream_index == video_index) {
            if (avcodec_send_packet(decoder.get(), packet.get()) < 0) {
                throw std::runtime_error("cannot decode the video of " + file.string());
            }
            drain();
        }
        av_packet_unref(packet.get());
    }
    avcodec_send_packet(decoder.get(), nullptr);
    drain();
    return probe;
}

std::vector<std::string> mp4_top_level_boxes(const std::filesystem::path& file) {
    std::vector<std::string> names;
    std::ifstream in(file, std::ios::binary);
    const auto file_size = static_cast<std::uint64_t>(std::filesystem::file_size(file));
    std::uint64_t offset = 0;
    while (offset + 8 <= file_size) {
        unsigned char header[16] = {};
        in.seekg(static_cast<std::streamoff>(offset));
        in.read(reinterpret_cast<char*>(header), 8);
        std::uint64_t size = (std::uint64_t{header[0]} << 24) | (header[1] << 16) | (header[2] << 8) | header[3];
        names.emplace_back(reinterpret_cast<char*>(header + 4), 4);
        if (size == 1) {
            in.read(reinterpret_cast<char*>(header + 8), 8);
            size = 0;
            for (int i = 8; i < 16; ++i) size = (size << 8) | header[i];
        } else if (size == 0) {
            break;  // runs to the end of the file
        }
        if (size < 8) break;
        offset += size;
    }
    return names;
}

}  // namespace vistaloom::test_support
