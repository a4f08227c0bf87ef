// SPDX-License-Identifier: GPL-2.0-or-later
#include "clip_reader.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

extern "C" {
#include <libavutil/display.h>
#include <libavutil/log.h>
}

#include <vistaloom/engine_error.h>
#include "ffmpeg_error.h"
#include "ffmpeg_options.h"

namespace vistaloom {
namespace {

// The containers taken as clips, by FFmpeg's demuxer names: "mov" reads
// MP4, MOV and M4V, "matroska" reads WebM. Nothing else is ever opened.
constexpr const char* CLIP_CONTAINERS = "mov,matroska";

// The clockwise quarter turn that shows the picture as its display matrix
// says, to the nearest quarter.
int rotation_of(const AVStream& stream) {
    const auto* matrix = reinterpret_cast<const std::int32_t*>(
        av_stream_get_side_data(&stream, AV_PKT_DATA_DISPLAYMATRIX, nullptr));
    if (!matrix) return 0;
    const double counterclockwise = av_display_rotation_get(matrix);
    if (!std::isfinite(counterclockwise)) return 0;
    const long quarters = std::lround(-counterclockwise / 90.0);
    return static_cast<int>(((quarters % 4) + 4) % 4) * 90;
}

double seconds_of(std::int64_t ticks, AVRational base) {
    return static_cast<double>(ticks) * av_q2d(base);
}

}  // namespace

ClipReader::ClipReader(const std::string& path, ClipPicture picture)
    : path_(path), picture_(picture), packet_(av_packet_alloc()), next_(av_frame_alloc()) {
    if (!packet_ || !next_)
        throw EngineError(ErrorKind::out_of_memory, path_, "out of memory for the clip's decoder");
    std::error_code missing;
    if (!std::filesystem::exists(path_, missing))
        throw EngineError(ErrorKind::image_missing, path_, "no such file");

    // FFmpeg tells of damage as it meets it; the clip's failures reach the
    // user as errors of the engine, so only FFmpeg's own errors are printed.
    if (av_log_get_level() > AV_LOG_ERROR) av_log_set_level(AV_LOG_ERROR);
    const std::string url = file_url(path_);
    auto options = make_options(path_, {{"protocol_whitelist", FILES_ONLY},
                                        {"format_whitelist", CLIP_CONTAINERS}});
    AVFormatContext* context = nullptr;
    const int opened = with_options(options, [&](AVDictionary** raw) {
        return avformat_open_input(&context, url.c_str(), nullptr, raw);
    });
    if (opened == AVERROR(EACCES))
        throw_ffmpeg_error(ErrorKind::image_unreadable, path_, "cannot open the clip", opened);
    // A container off the list fails here too, as "Invalid argument".
    if (opened < 0)
        throw_ffmpeg_error(ErrorKind::image_unsupported, path_,
                           "not a video clip that is read (MP4, MOV, M4V or WebM)", opened);
    input_.reset(context);
    check_options_taken(path_, "the clip demuxer", options);
    if (int code = avformat_find_stream_info(input_.get(), nullptr); code < 0)
        throw_ffmpeg_error(ErrorKind::image_undecodable, path_, "cannot read the clip's streams", code);
    open_decoder();

    // The first frame must decode, or the clip is damaged.
    has_next_ = decode_next();
    if (!has_next_) throw EngineError(ErrorKind::image_undecodable, path_, "no picture of the clip decodes");
    info_.colour = clip_colour_of(next_->color_trc, next_->colorspace, next_->color_range,
                                  static_cast<AVPixelFormat>(next_->format), next_->height);
    if (!(info_.seconds > 0))
        throw EngineError(ErrorKind::image_undecodable, path_, "the clip has no length");
}

ClipReader::~ClipReader() = default;

void ClipReader::open_decoder() {
    const AVCodec* codec = nullptr;
    stream_index_ = av_find_best_stream(input_.get(), AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (stream_index_ < 0) {
        const bool no_stream = stream_index_ == AVERROR_STREAM_NOT_FOUND;
        throw EngineError(ErrorKind::image_unsupported, path_,
                          no_stream ? "the file holds no video" : "the clip's video format is not read");
    }
    info_.has_sound = av_find_best_stream(input_.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0) >= 0;
    for (unsigned i = 0; i < input_->nb_streams; ++i)
        if (static_cast<int>(i) != stream_index_) input_->streams[i]->discard = AVDISCARD_ALL;

    const AVStream& stream = *input_->streams[stream_index_];
    const AVCodecParameters& par = *stream.codecpar;
    if (par.width <= 0 || par.height <= 0)
        throw EngineError(ErrorKind::image_undecodable, path_, "the clip states no picture size");
    if (par.width > MAX_CLIP_SIDE || par.height > MAX_CLIP_SIDE) {
        throw EngineError(ErrorKind::image_too_large, path_,
                          "the clip's picture (" + std::to_string(par.width) + " × " +
                              std::to_string(par.height) + " pixels) is over " +
                              std::to_string(MAX_CLIP_SIDE) + " pixels on a side");
    }
    time_base_ = stream.time_base;
    info_.rotation = rotation_of(stream);
    const bool sideways = info_.rotation == 90 || info_.rotation == 270;
    info_.width = sideways ? par.height : par.width;
    info_.height = sideways ? par.width : par.height;
    // The stream's own length can stop short of its last frame's time (a
    // variable frame rate); the container's covers it.
    if (stream.duration > 0 && stream.duration != AV_NOPTS_VALUE)
        info_.seconds = seconds_of(stream.duration, time_base_);
    if (input_->duration > 0 && input_->duration != AV_NOPTS_VALUE)
        info_.seconds = std::max(info_.seconds, static_cast<double>(input_->duration) / AV_TIME_BASE);

    decoder_.reset(avcodec_alloc_context3(codec));
    if (!decoder_) throw EngineError(ErrorKind::out_of_memory, path_, "out of memory for the clip's decoder");
    if (int code = avcodec_parameters_to_context(decoder_.get(), &par); code < 0)
        throw_ffmpeg_error(ErrorKind::image_unsupported, path_, "cannot set up the clip's decoder", code);
    decoder_->pkt_timebase = time_base_;
    // Two frame threads: each holds a 4K frame's references of its own, and
    // two clips are open through a transition; the video's makers and the
    // encoder use the other cores meanwhile.
    decoder_->thread_count = 2;
    if (int code = avcodec_open2(decoder_.get(), codec, nullptr); code < 0)
        throw_ffmpeg_error(ErrorKind::image_unsupported, path_, "cannot open the clip's decoder", code);
}

// A frame worth showing: whole, of the size the stream states (a damaged
// header cannot announce a larger one).
bool ClipReader::usable(const AVFrame& frame) const {
    if (frame.flags & AV_FRAME_FLAG_CORRUPT) return false;
    if (frame.decode_error_flags) return false;
    const AVCodecParameters& par = *input_->streams[stream_index_]->codecpar;
    return frame.width > 0 && frame.height > 0 && frame.width <= MAX_CLIP_SIDE &&
           frame.height <= MAX_CLIP_SIDE && frame.width == par.width && frame.height == par.height;
}

// Decodes the next usable frame into next_; false at the end of what can
// be read. Every pass either reads a packet or ends, so damage never loops.
bool ClipReader::decode_next() {
    for (;;) {
        const int received = avcodec_receive_frame(decoder_.get(), next_.get());
        if (received == 0) {
            if (!usable(*next_)) {
                av_frame_unref(next_.get());
                continue;
            }
            const std::int64_t stamp = next_->best_effort_timestamp;
            if (stamp != AV_NOPTS_VALUE) {
                if (!origin_) origin_ = stamp;
                last_seconds_ = seconds_of(stamp - *origin_, time_base_);
            }
            // A frame without a time shows at the time of the one before it.
            next_seconds_ = last_seconds_;
            return true;
        }
        if (received == AVERROR_EOF || flushed_) return false;
        // Anything else than "send more" is damage that lost this frame.
        if (input_ended_) {
            avcodec_send_packet(decoder_.get(), nullptr);
            flushed_ = true;
            continue;
        }
        // A read error ends the clip there, exactly like the end of the file.
        if (av_read_frame(input_.get(), packet_.get()) < 0) {
            input_ended_ = true;
            continue;
        }
        // A damaged packet is dropped by the decoder; the next one goes on.
        if (packet_->stream_index == stream_index_) avcodec_send_packet(decoder_.get(), packet_.get());
        av_packet_unref(packet_.get());
    }
}

// Goes back to the last key frame at or before `seconds` and decodes
// forward from there.
void ClipReader::seek_before(double seconds) {
    const std::int64_t origin = origin_.value_or(0);
    const auto target = origin + static_cast<std::int64_t>(std::floor(seconds / av_q2d(time_base_)));
    if (av_seek_frame(input_.get(), stream_index_, target, AVSEEK_FLAG_BACKWARD) < 0 &&
        av_seek_frame(input_.get(), stream_index_, origin, AVSEEK_FLAG_BACKWARD) < 0) {
        throw EngineError(ErrorKind::image_undecodable, path_, "cannot go back in the clip");
    }
    avcodec_flush_buffers(decoder_.get());
    input_ended_ = false;
    flushed_ = false;
    has_next_ = false;
    recent_.clear();
    av_frame_unref(next_.get());
}

FramePtr ClipReader::picture_at(double seconds) {
    std::unique_lock lock(mutex_);
    // Before the frames kept: back to a key frame (the clip's first frame
    // is at 0, so nothing is ever before it).
    if (!recent_.empty() && seconds < recent_.front().seconds) seek_before(seconds);
    for (;;) {
        if (!has_next_) has_next_ = decode_next();
        if (!has_next_) break;
        if (!recent_.empty() && next_seconds_ > seconds) break;
        AvFramePtr taken(av_frame_alloc());
        if (!taken) throw EngineError(ErrorKind::out_of_memory, path_, "out of memory for the clip");
        av_frame_move_ref(taken.get(), next_.get());
        recent_.push_back({std::move(taken), next_seconds_, nullptr});
        if (recent_.size() > RECENT_FRAMES) recent_.pop_front();
        has_next_ = false;
    }
    if (recent_.empty()) throw EngineError(ErrorKind::image_undecodable, path_, "no picture of the clip decodes");
    // The latest frame at or before the time; the first when all are after it.
    auto shown = recent_.begin();
    for (auto it = recent_.begin(); it != recent_.end() && it->seconds <= seconds; ++it) shown = it;
    if (shown->picture) return shown->picture;

    // The picture is made without the lock, from a reference to the frame.
    AvFramePtr frame(av_frame_clone(shown->frame.get()));
    if (!frame) throw EngineError(ErrorKind::out_of_memory, path_, "out of memory for the clip");
    const double frame_seconds = shown->seconds;
    std::unique_ptr<ClipFilterGraph> filters = take_filters(*frame);
    lock.unlock();
    FramePtr picture = make_frame(filters->convert(*frame));
    lock.lock();
    idle_filters_.push_back(std::move(filters));
    for (Decoded& decoded : recent_)
        if (decoded.seconds == frame_seconds && !decoded.picture) decoded.picture = picture;
    return picture;
}

// An idle filter graph for frames like this one, or a new one. Called with
// the lock held.
std::unique_ptr<ClipFilterGraph> ClipReader::take_filters(const AVFrame& frame) {
    const auto idle = std::find_if(idle_filters_.begin(), idle_filters_.end(),
                                   [&](const auto& filters) { return filters->takes(frame); });
    if (idle != idle_filters_.end()) {
        std::unique_ptr<ClipFilterGraph> filters = std::move(*idle);
        idle_filters_.erase(idle);
        return filters;
    }
    // A graph for another size or format than the frame's is done with.
    idle_filters_.clear();
    const ClipColour colour = clip_colour_of(frame.color_trc, frame.colorspace, frame.color_range,
                                             static_cast<AVPixelFormat>(frame.format), frame.height);
    return std::make_unique<ClipFilterGraph>(path_, frame, clip_filters(colour, info_.rotation, picture_));
}

}  // namespace vistaloom
