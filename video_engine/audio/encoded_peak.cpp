// SPDX-License-Identifier: GPL-2.0-or-later
#include "encoded_peak.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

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
#include "parallel.h"
#include "platform.h"

namespace vistaloom {
namespace {

// A stretch is worth its own encoder from ten seconds on; at most eight at once.
constexpr std::int64_t SHORTEST_STRETCH = 10 * MUSIC_SAMPLE_RATE;
constexpr int MOST_STRETCHES = 8;
// What the encoder hears before a stretch, so that it is in the state the
// whole would have left it in.
constexpr std::int64_t WARM_UP = MUSIC_SAMPLE_RATE;

// The samples [from, to) of a sound, those before read and dropped.
class Stretch final : public SoundSource {
public:
    Stretch(std::unique_ptr<SoundSource> sound, std::int64_t from, std::int64_t to)
        : sound_(std::move(sound)), skip_(from), left_(to - from) {}
    const std::string& name() const override { return sound_->name(); }

    int read(std::uint8_t** planes, int max_samples) override {
        while (skip_ > 0) {
            const int dropped = sound_->read(planes, static_cast<int>(std::min<std::int64_t>(skip_, max_samples)));
            if (dropped == 0) return 0;
            skip_ -= dropped;
        }
        const int count = sound_->read(planes, static_cast<int>(std::min<std::int64_t>(left_, max_samples)));
        left_ -= count;
        return count;
    }

private:
    std::unique_ptr<SoundSource> sound_;
    std::int64_t skip_;
    std::int64_t left_;
};

// The true peak of the decoded [from, to) of the sound, encoded from `warm`
// on; the decoder's first frame (the encoder's priming) and the warm-up not
// measured.
double stretch_peak(const SoundMaker& make, std::int64_t warm, std::int64_t from, std::int64_t to) {
    std::unique_ptr<SoundSource> sound = make();
    const std::string name = sound->name();
    AacStream stream(std::make_unique<Stretch>(std::move(sound), warm, to));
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
    std::int64_t unmeasured = from - warm + decoder->frame_size;
    const auto receive = [&] {
        while (avcodec_receive_frame(decoder.get(), frame.get()) >= 0) {
            const auto skipped = static_cast<int>(std::clamp<std::int64_t>(unmeasured, 0, frame->nb_samples));
            unmeasured -= skipped;
            if (frame->format == MUSIC_SAMPLE_FORMAT && frame->ch_layout.nb_channels == MUSIC_CHANNELS) {
                const float* planes[MUSIC_CHANNELS] = {
                    reinterpret_cast<const float*>(frame->extended_data[0]) + skipped,
                    reinterpret_cast<const float*>(frame->extended_data[1]) + skipped};
                meter.add(planes, frame->nb_samples - skipped);
            }
            av_frame_unref(frame.get());
        }
    };
    const PacketWriter decode = [&](AVPacket* packet) {
        // A packet the decoder refuses says nothing of the peaks: it is skipped.
        if (avcodec_send_packet(decoder.get(), packet) >= 0) receive();
        av_packet_unref(packet);
    };
    stream.finish(static_cast<double>(to - warm) / MUSIC_SAMPLE_RATE, decode);
    avcodec_send_packet(decoder.get(), nullptr);
    receive();
    return meter.measured().true_peak;
}

}  // namespace

double encoded_true_peak(const SoundMaker& make, std::int64_t samples) {
    // The encoder's own account of its work is no message for the user.
    quiet_ffmpeg_log();
    const auto stretches = static_cast<int>(std::clamp<std::int64_t>(
        std::min<std::int64_t>(samples / SHORTEST_STRETCH, std::min(platform::usable_cores(), MOST_STRETCHES)), 1, MOST_STRETCHES));
    std::mutex mutex;
    double peak = 0;
    parallel_for(
        stretches,
        [&](int begin, int end) {
            for (int k = begin; k < end; ++k) {
                const std::int64_t from = samples * k / stretches;
                const std::int64_t to = samples * (k + 1) / stretches;
                const double found = stretch_peak(make, std::max<std::int64_t>(0, from - WARM_UP), from, to);
                const std::lock_guard lock(mutex);
                peak = std::max(peak, found);
            }
        },
        1);
    return peak;
}

}  // namespace vistaloom
