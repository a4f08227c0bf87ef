// SPDX-License-Identifier: GPL-2.0-or-later
#include "clip_reader.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

extern "C" {
#include <libavutil/display.h>
#include <libavutil/imgutils.h>
}

#include <vistaloom/engine_error.h>
#include "ffmpeg_error.h"
#include "ffmpeg_options.h"
#include "memory_budget.h"
#include "platform.h"

namespace vistaloom {
namespace {

// The containers taken as clips, by FFmpeg's demuxer names: "mov" reads
// MP4, MOV and M4V, "matroska" reads WebM. Nothing else is ever opened.
constexpr const char* CLIP_CONTAINERS = "mov,matroska";

// The memory a clip's decoder may fill with frames. A frame-threaded
// decoder holds about FIXED_FRAMES (the frames the stream refers to, the
// one decoded ahead and those being made into pictures) and two more for
// each thread (the one it decodes, and one waiting to be handed out in
// order). So a 4K clip in 10 bits (25 MB a frame) gets three threads and
// one in 8 bits (12 MB) up to the memory budget's most, and the decoder of
// the clip playing stays within about 330 MB whatever the clip.
constexpr double DECODER_FRAME_BYTES = 330e6;
constexpr int FIXED_FRAMES = 7;
constexpr int FRAMES_PER_THREAD = 2;

// `most` is the memory budget's for the machine; thread counts change how
// fast a clip decodes, never its pictures.
int decoder_threads(const AVCodecParameters& par, int most) {
    const int frame_bytes =
        av_image_get_buffer_size(static_cast<AVPixelFormat>(par.format), par.width, par.height, 1);
    if (frame_bytes <= 0) return std::max(1, std::min(2, most));
    const double frames = DECODER_FRAME_BYTES / frame_bytes;
    const auto threads = static_cast<int>((frames - FIXED_FRAMES) / FRAMES_PER_THREAD);
    return std::clamp(threads, 1, std::max(1, most));
}

// Times closer than this are the same: a frame stamped at a video frame's
// time shows on it, whatever rounding the two took.
constexpr double SAME_TIME = 1e-9;

// How far ahead of the decoding a time asked must lie before the reader
// goes to a key frame instead of decoding on to it: the threads making the
// video's frames ask up to a dozen frames ahead of each other, and each
// such jump would drop the frames the others still need.
constexpr double FORWARD_SEEK_SECONDS = 1.0;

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

// The memory the filter graphs of one clip may hold. A graph keeps the
// buffers of each of its steps at the picture's size: a few bytes a pixel
// for standard light, two frames of floats (24 bytes a pixel) and more for
// HDR tone mapping. So a portrait HLG clip filling the canvas makes two
// pictures at once, a standard one as many as the video asks.
constexpr double FILTER_BYTES = 160e6;

int filters_within_budget(const ClipInfo& info, const ClipPicture& picture) {
    // The size the filters work at: the canvas for fill, the whole picture
    // within it otherwise.
    double pixels = static_cast<double>(picture.width) * picture.height;
    if (picture.shape != ClipPicture::Shape::fill && info.width > 0 && info.height > 0) {
        const double scale = std::min(static_cast<double>(picture.width) / info.width,
                                      static_cast<double>(picture.height) / info.height);
        pixels = scale * info.width * scale * info.height;
    }
    const double bytes_per_pixel = info.colour.light == ClipColour::Light::standard ? 9 : 36;
    const double graphs = FILTER_BYTES / std::max(1.0, pixels * bytes_per_pixel);
    return static_cast<int>(std::clamp(graphs, 1.0, 16.0));
}

// The last time asked while playing forward: the last whole frame of `fps`
// from `from` before `seconds`, or just before it for any time.
double last_time_of(const ClipPlayback& playback) {
    if (!std::isfinite(playback.seconds)) return playback.seconds;
    if (playback.fps <= 0) return std::nextafter(playback.seconds, 0.0);
    const double frames = std::ceil((playback.seconds - playback.from) * playback.fps - SAME_TIME);
    return playback.from + std::max(0.0, (frames - 1) / playback.fps);
}

}  // namespace

ClipReader::ClipReader(const std::string& path, ClipPicture picture, ClipPlayback playback, ClipBytes bytes)
    : path_(path), picture_(picture), playback_(playback), bytes_(bytes), last_time_(last_time_of(playback)),
      next_(av_frame_alloc()) {
    if (!next_) throw EngineError(ErrorKind::out_of_memory, path_, "out of memory for the clip's decoder");
    std::error_code missing;
    if (!std::filesystem::exists(path_, missing))
        throw EngineError(ErrorKind::image_missing, path_, "no such file");

    // A decoder's frames go back to the system when its clip closes.
    platform::return_large_blocks_when_freed();
    quiet_ffmpeg_log();
    source_.emplace(open_source());
    decoding_ = true;
    const AVStream& stream = *source_->input->streams[source_->stream_index];
    const AVCodecParameters& par = *stream.codecpar;
    width_ = par.width;
    height_ = par.height;
    time_base_ = stream.time_base;
    info_.rotation = rotation_of(stream);
    const bool sideways = info_.rotation == 90 || info_.rotation == 270;
    info_.width = sideways ? par.height : par.width;
    info_.height = sideways ? par.width : par.height;
    info_.has_sound = av_find_best_stream(source_->input.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0) >= 0;
    // The stream's own length can stop short of its last frame's time (a
    // variable frame rate); the container's covers it.
    if (stream.duration > 0 && stream.duration != AV_NOPTS_VALUE)
        info_.seconds = seconds_of(stream.duration, time_base_);
    if (source_->input->duration > 0 && source_->input->duration != AV_NOPTS_VALUE)
        info_.seconds = std::max(info_.seconds, static_cast<double>(source_->input->duration) / AV_TIME_BASE);

    // The first frame must decode, or the clip is damaged.
    has_next_ = decode_next();
    if (!has_next_) throw EngineError(ErrorKind::image_undecodable, path_, "no picture of the clip decodes");
    info_.colour = clip_colour_of(*next_, stream);
    if (origin_) info_.first_frame_seconds = seconds_of(*origin_, time_base_);
    most_filters_ = filters_within_budget(info_, picture_);
    if (!(info_.seconds > 0))
        throw EngineError(ErrorKind::image_undecodable, path_, "the clip has no length");
}

ClipReader::~ClipReader() = default;

ClipReader::Source ClipReader::open_source() {
    Source source;
    source.packet.reset(av_packet_alloc());
    if (!source.packet) throw EngineError(ErrorKind::out_of_memory, path_, "out of memory for the clip's decoder");
    const std::string url = file_url(path_);
    auto options = make_options(path_, {{"protocol_whitelist", FILES_ONLY},
                                        {"format_whitelist", CLIP_CONTAINERS}});
    AVFormatContext* context = nullptr;
    if (!bytes_.whole_file()) {
        source.range = std::make_unique<ByteRangeIo>(path_, bytes_);
        context = avformat_alloc_context();
        if (!context) throw EngineError(ErrorKind::out_of_memory, path_, "out of memory for the clip's decoder");
        context->pb = source.range->context();
        context->flags |= AVFMT_FLAG_CUSTOM_IO;
    }
    // On failure the demuxer frees the context it was given.
    const int opened = with_options(options, [&](AVDictionary** raw) {
        return avformat_open_input(&context, url.c_str(), nullptr, raw);
    });
    if (opened == AVERROR(EACCES))
        throw_ffmpeg_error(ErrorKind::image_unreadable, path_, "cannot open the clip", opened);
    // A container off the list fails here too, as "Invalid argument".
    if (opened < 0)
        throw_ffmpeg_error(ErrorKind::image_unsupported, path_,
                           "not a video clip that is read (MP4, MOV, M4V or WebM)", opened);
    source.input.reset(context);
    check_options_taken(path_, "the clip demuxer", options);
    if (int code = avformat_find_stream_info(source.input.get(), nullptr); code < 0)
        throw_ffmpeg_error(ErrorKind::image_undecodable, path_, "cannot read the clip's streams", code);

    const AVCodec* codec = nullptr;
    source.stream_index = av_find_best_stream(source.input.get(), AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (source.stream_index < 0) {
        const bool no_stream = source.stream_index == AVERROR_STREAM_NOT_FOUND;
        throw EngineError(ErrorKind::image_unsupported, path_,
                          no_stream ? "the file holds no video" : "the clip's video format is not read");
    }
    for (unsigned i = 0; i < source.input->nb_streams; ++i)
        if (static_cast<int>(i) != source.stream_index) source.input->streams[i]->discard = AVDISCARD_ALL;

    const AVStream& stream = *source.input->streams[source.stream_index];
    const AVCodecParameters& par = *stream.codecpar;
    if (par.width <= 0 || par.height <= 0)
        throw EngineError(ErrorKind::image_undecodable, path_, "the clip states no picture size");
    if (par.width > MAX_CLIP_SIDE || par.height > MAX_CLIP_SIDE) {
        throw EngineError(ErrorKind::image_too_large, path_,
                          "the clip's picture (" + std::to_string(par.width) + " × " +
                              std::to_string(par.height) + " pixels) is over " +
                              std::to_string(MAX_CLIP_SIDE) + " pixels on a side");
    }
    // Opened again after closing: the file must still be the clip it was.
    if (width_ > 0 && (par.width != width_ || par.height != height_))
        throw EngineError(ErrorKind::image_undecodable, path_, "the clip changed while it was read");

    source.decoder.reset(avcodec_alloc_context3(codec));
    if (!source.decoder) throw EngineError(ErrorKind::out_of_memory, path_, "out of memory for the clip's decoder");
    if (int code = avcodec_parameters_to_context(source.decoder.get(), &par); code < 0)
        throw_ffmpeg_error(ErrorKind::image_unsupported, path_, "cannot set up the clip's decoder", code);
    source.decoder->pkt_timebase = stream.time_base;
    source.decoder->thread_count = decoder_threads(
        par, MemoryBudget::here(picture_.width, picture_.height).stages().clip_decoder_threads);
    if (int code = avcodec_open2(source.decoder.get(), codec, nullptr); code < 0)
        throw_ffmpeg_error(ErrorKind::image_unsupported, path_, "cannot open the clip's decoder", code);
    return source;
}

// A frame worth showing: whole, of the size the stream states (a damaged
// header cannot announce a larger one).
bool ClipReader::usable(const AVFrame& frame) const {
    if (frame.flags & AV_FRAME_FLAG_CORRUPT) return false;
    if (frame.decode_error_flags) return false;
    return frame.width == width_ && frame.height == height_;
}

// Decodes the next usable frame into next_; false at the end of what can
// be read. Every pass either reads a packet or ends, so damage never loops.
bool ClipReader::decode_next() {
    if (!source_) return false;
    Source& source = *source_;
    for (;;) {
        const int received = avcodec_receive_frame(source.decoder.get(), next_.get());
        if (received == 0) {
            if (!usable(*next_)) {
                av_frame_unref(next_.get());
                continue;
            }
            // A frame without a time shows at the time of the one before it;
            // one stamped before it (damage) would go back in time.
            double seconds = last_seconds_;
            if (const std::int64_t stamp = next_->best_effort_timestamp; stamp != AV_NOPTS_VALUE) {
                if (!origin_) origin_ = stamp;
                seconds = seconds_of(stamp - *origin_, time_base_);
            }
            if (seconds < last_seconds_) {
                av_frame_unref(next_.get());
                continue;
            }
            last_seconds_ = seconds;
            next_seconds_ = seconds;
            return true;
        }
        if (received == AVERROR_EOF || source.flushed) {
            at_end_ = true;
            return false;
        }
        // Anything else than "send more" is damage that lost this frame.
        if (source.input_ended) {
            avcodec_send_packet(source.decoder.get(), nullptr);
            source.flushed = true;
            continue;
        }
        // A read error ends the clip there, exactly like the end of the file.
        if (av_read_frame(source.input.get(), source.packet.get()) < 0) {
            source.input_ended = true;
            continue;
        }
        // A damaged packet is dropped by the decoder; the next one goes on.
        if (source.packet->stream_index == source.stream_index) {
            skip_passed(*source.packet);
            avcodec_send_packet(source.decoder.get(), source.packet.get());
        }
        av_packet_unref(source.packet.get());
    }
}

// How many of the times asked fall from `from` to just before `until`:
// with whole frames asked, the frame starting at `from` shows that many
// when the next starts at `until`. None are asked before playback_.from.
int ClipReader::times_between(double from, double until) const {
    const auto first = std::max(0.0, std::ceil((from - playback_.from - SAME_TIME) * playback_.fps));
    const auto end = std::ceil((until - playback_.from - SAME_TIME) * playback_.fps);
    return static_cast<int>(std::max(0.0, end - first));
}

// Whether every time `kept` shows has been asked for.
bool ClipReader::done_with(const Kept& kept) const {
    return playback_.fps > 0 && kept.shows >= 0 && kept.served >= kept.shows && !kept.making;
}

// Moves the frame decoded ahead to the kept ones. The one before it now
// knows the times it shows, and goes if it shows none (it falls between two
// whole frames of the video); the oldest go once done with, or when there
// are too many.
void ClipReader::keep_next() {
    if (!kept_.empty() && playback_.fps > 0) {
        Kept& last = kept_.back();
        last.shows = times_between(last.seconds, next_seconds_);
        if (last.shows == 0 && !last.making) kept_.pop_back();
        while (kept_.size() > 1 && done_with(kept_.front())) kept_.pop_front();
    }
    AvFramePtr frame(av_frame_alloc());
    if (!frame) throw EngineError(ErrorKind::out_of_memory, path_, "out of memory for the clip");
    av_frame_move_ref(frame.get(), next_.get());
    kept_.push_back({next_seconds_, std::move(frame), nullptr});
    has_next_ = false;
    if (kept_.size() > KEPT_FRAMES) kept_.pop_front();
}

// The picture of a kept frame, asked once more. The oldest frames go once
// every time they show has been asked; only from the front, so the frames
// kept stay one run and a time asked again never finds an older frame.
FramePtr ClipReader::serve(std::deque<Kept>::iterator kept) {
    FramePtr picture = kept->picture;
    ++kept->served;
    while (kept_.size() > 1 && done_with(kept_.front())) kept_.pop_front();
    return picture;
}

// Decodes forward until the frame shown at `seconds` is kept.
void ClipReader::advance_to(double seconds) {
    for (;;) {
        if (!has_next_) has_next_ = decode_next();
        if (!has_next_) return;
        if (!kept_.empty() && next_seconds_ > seconds + SAME_TIME) return;
        keep_next();
    }
}

// Opens the clip again if it was closed, goes back to the last key frame
// at or before `seconds` (the start when that fails) and decodes forward
// from there.
void ClipReader::rewind_to(double seconds) {
    if (!source_) source_.emplace(open_source());
    decoding_ = true;
    Source& source = *source_;
    const std::int64_t origin = origin_.value_or(0);
    const auto target = origin + static_cast<std::int64_t>(std::floor(seconds / av_q2d(time_base_)));
    if (av_seek_frame(source.input.get(), source.stream_index, target, AVSEEK_FLAG_BACKWARD) < 0 &&
        av_seek_frame(source.input.get(), source.stream_index, origin, AVSEEK_FLAG_BACKWARD) < 0) {
        throw EngineError(ErrorKind::image_undecodable, path_, "cannot go back in the clip");
    }
    avcodec_flush_buffers(source.decoder.get());
    source.input_ended = false;
    source.flushed = false;
    at_end_ = false;
    has_next_ = false;
    known_until_ = 0;
    last_seconds_ = 0;
    kept_.clear();
    av_frame_unref(next_.get());
}

// Whether `seconds` lies so far ahead of the frames decoded that going to the
// key frame at or before it is quicker than decoding on: more than
// FORWARD_SEEK_SECONDS ahead, with a key frame after the decoding by the
// container's index (a stream without one is sought as the demuxer can).
bool ClipReader::worth_seeking_ahead(double seconds) const {
    if (!source_ || at_end_) return false;
    const double decoded = has_next_ ? next_seconds_ : last_seconds_;
    if (!(seconds > decoded + FORWARD_SEEK_SECONDS)) return false;
    AVStream* stream = source_->input->streams[source_->stream_index];
    const std::int64_t origin = origin_.value_or(0);
    const auto target = origin + static_cast<std::int64_t>(std::floor(seconds / av_q2d(time_base_)));
    const int key = av_index_search_timestamp(stream, target, AVSEEK_FLAG_BACKWARD);
    if (key < 0) return avformat_index_get_entries_count(stream) == 0;
    const AVIndexEntry* entry = avformat_index_get_entry(stream, key);
    return entry && seconds_of(entry->timestamp - origin, time_base_) > decoded + SAME_TIME;
}

// After a seek, until caught_up: decoding from the key frame up to the
// frame shown at `seconds`.
void ClipReader::catch_up_to(double seconds) {
    catch_up_to_ = seconds;
    latest_sent_.reset();
}

// On the way to the time sought, a frame stamped before another already sent
// that is shown at or before that time is never shown there: the decoder
// skips it unless another frame refers to it (AVDISCARD_NONREF), so the
// pictures are the same, decoded from fewer frames.
void ClipReader::skip_passed(const AVPacket& packet) {
    if (!catch_up_to_ || packet.pts == AV_NOPTS_VALUE) return;
    const bool passed = latest_sent_ && packet.pts < *latest_sent_;
    source_->decoder->skip_frame = passed ? AVDISCARD_NONREF : AVDISCARD_DEFAULT;
    const bool at_or_before = seconds_of(packet.pts - origin_.value_or(0), time_base_) <= *catch_up_to_ + SAME_TIME;
    if (at_or_before && (!latest_sent_ || packet.pts > *latest_sent_)) latest_sent_ = packet.pts;
}

// The frame shown at `seconds` is kept: every frame from here on decodes,
// and the frames kept before it go, some of them between having been
// skipped (a time before it seeks again).
void ClipReader::caught_up(double seconds) {
    if (!catch_up_to_) return;
    catch_up_to_.reset();
    latest_sent_.reset();
    if (source_) source_->decoder->skip_frame = AVDISCARD_DEFAULT;
    while (kept_.size() > 1 && kept_[1].seconds <= seconds + SAME_TIME && !kept_.front().making) kept_.pop_front();
}

// Closes the file and the decoder once nothing more is needed from them
// while playing forward: the clip is decoded to its end, or past the last
// time asked.
void ClipReader::close_when_done() {
    if (!source_) return;
    const bool past = has_next_ && next_seconds_ > last_time_ + SAME_TIME;
    if (!at_end_ && !past) return;
    if (has_next_) {
        known_until_ = next_seconds_;
        av_frame_unref(next_.get());
        has_next_ = false;
    }
    source_.reset();
    decoding_ = false;
    idle_filters_.clear();
}

FramePtr ClipReader::picture_at(double seconds) {
    std::unique_lock lock(mutex_);
    for (;;) {
        // Before the frames kept, or after them with the decoder closed
        // early: decode again from a key frame before it.
        const bool before = !kept_.empty() && seconds + SAME_TIME < kept_.front().seconds;
        const bool beyond = !source_ && !at_end_ && !has_next_ &&
                            (kept_.empty() || seconds + SAME_TIME >= known_until_);
        if (before || beyond || worth_seeking_ahead(seconds)) {
            rewind_to(seconds);
            catch_up_to(seconds);
        }
        advance_to(seconds);
        // A seek that landed after the time (a key frame stamped in the
        // index before the time but shown after it, as B-frames delay it,
        // or an index that lies) goes back further, at last to the start.
        const auto landed_after = [&] {
            return !kept_.empty() && kept_.front().seconds > std::max(0.0, seconds) + SAME_TIME;
        };
        for (double back = FORWARD_SEEK_SECONDS; landed_after(); back *= 4) {
            const double earlier = std::max(0.0, seconds - back);
            rewind_to(earlier);
            catch_up_to(seconds);
            advance_to(seconds);
            if (earlier == 0) break;
        }
        caught_up(seconds);
        close_when_done();
        if (kept_.empty()) throw EngineError(ErrorKind::image_undecodable, path_, "no picture of the clip decodes");

        // The latest frame at or before the time; the first when all are after it.
        auto shown = kept_.begin();
        for (auto it = kept_.begin(); it != kept_.end() && it->seconds <= seconds + SAME_TIME; ++it) shown = it;
        if (shown->picture) return serve(shown);
        if (shown->making) {
            // Another thread makes this picture: wait for it, then look again.
            made_.wait(lock);
            continue;
        }

        // The picture is made without the lock, from the frame taken out of
        // its entry (the filters let it go as soon as they can).
        AvFramePtr frame = std::move(shown->frame);
        const double frame_seconds = shown->seconds;
        shown->making = true;
        // The frames may have moved meanwhile; the entry may be gone. One
        // whose picture failed goes too.
        const auto finish = [&](const FramePtr& picture) {
            const auto made = std::find_if(kept_.begin(), kept_.end(), [&](const Kept& kept) {
                return kept.seconds == frame_seconds && kept.making;
            });
            made_.notify_all();
            if (made == kept_.end()) return;
            made->making = false;
            if (!picture) {
                kept_.erase(made);
                return;
            }
            made->picture = picture;
            serve(made);
        };
        std::unique_ptr<ClipFilterGraph> filters;
        FramePtr picture;
        try {
            filters = take_filters(*frame, lock);
            lock.unlock();
            picture = make_frame(filters->convert(std::move(frame)));
            lock.lock();
        } catch (...) {
            if (!lock.owns_lock()) lock.lock();
            if (filters) --filters_in_use_;
            finish(nullptr);
            throw;
        }
        // A closed clip plays no more: its graphs go with their buffers.
        --filters_in_use_;
        if (source_) idle_filters_.push_back(std::move(filters));
        finish(picture);
        return picture;
    }
}

// An idle filter graph for frames like this one, or a new one, once fewer
// than most_filters_ are in use. Called with the lock held, which waiting
// lets go meanwhile.
std::unique_ptr<ClipFilterGraph> ClipReader::take_filters(const AVFrame& frame, std::unique_lock<std::mutex>& lock) {
    made_.wait(lock, [&] { return filters_in_use_ < most_filters_; });
    const auto idle = std::find_if(idle_filters_.begin(), idle_filters_.end(),
                                   [&](const auto& filters) { return filters->takes(frame); });
    std::unique_ptr<ClipFilterGraph> filters;
    if (idle != idle_filters_.end()) {
        filters = std::move(*idle);
        idle_filters_.erase(idle);
    } else {
        // A graph for another size or format than the frame's is done with.
        idle_filters_.clear();
        filters = std::make_unique<ClipFilterGraph>(path_, frame, info_.colour, info_.rotation, picture_);
    }
    ++filters_in_use_;
    return filters;
}

}  // namespace vistaloom
