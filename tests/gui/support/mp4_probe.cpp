#include "mp4_probe.h"

#include <memory>

#include <QFile>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace vistaloom::testing {
namespace {

struct InputCloser {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};

}  // namespace

Mp4Facts probe_mp4(const QString& path) {
    Mp4Facts facts;
    AVFormatContext* raw = nullptr;
    if (avformat_open_input(&raw, QFile::encodeName(path).constData(), nullptr, nullptr) < 0)
        return facts;
    const std::unique_ptr<AVFormatContext, InputCloser> input(raw);
    if (avformat_find_stream_info(input.get(), nullptr) < 0) return facts;
    facts.opened = true;
    facts.format = QString::fromUtf8(input->iformat->name);
    if (input->duration > 0) facts.seconds = static_cast<double>(input->duration) / AV_TIME_BASE;
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        const AVStream* stream = input->streams[i];
        if (stream->codecpar->codec_type != AVMEDIA_TYPE_VIDEO) continue;
        facts.video_codec = QString::fromUtf8(avcodec_get_name(stream->codecpar->codec_id));
        facts.width = stream->codecpar->width;
        facts.height = stream->codecpar->height;
        facts.fps = av_q2d(stream->avg_frame_rate);
    }
    return facts;
}

}  // namespace vistaloom::testing
