// SPDX-License-Identifier: GPL-2.0-or-later
#include "mp4_writer.h"

#include <system_error>
#include <utility>

#include <vistaloom/engine_error.h>
#include "fault_injection.h"
#include "ffmpeg_error.h"
#include "ffmpeg_options.h"
#include "memory_budget.h"

namespace vistaloom {

Mp4Writer::Mp4Writer(const std::filesystem::path& file, std::string shown_name,
                     VideoFormat format, PictureConverter to_yuv, MuxedStream* extra,
                     VideoEncoding encoding)
    : shown_name_(std::move(shown_name)),
      format_(format),
      to_yuv_(to_yuv),
      extra_(extra),
      encoding_(std::move(encoding)) {
    quiet_ffmpeg_log();
    if (format_.width <= 0 || format_.height <= 0 || format_.width % 2 || format_.height % 2 ||
        format_.fps <= 0) {
        throw EngineError(ErrorKind::internal, shown_name_,
                          "cannot write a video of " + std::to_string(format_.width) + " x " +
                              std::to_string(format_.height) + " pixels at " +
                              std::to_string(format_.fps) + " frames per second");
    }
    const std::string url = file_url(file);
    // A first pass keeps nothing of the stream but its statistics.
    const bool first_pass = encoding_.pass == 1;
    AVFormatContext* muxer = nullptr;
    const int allocated = avformat_alloc_output_context2(
        &muxer, nullptr, first_pass ? "null" : "mp4", first_pass ? nullptr : url.c_str());
    if (allocated < 0) fail(ErrorKind::internal, "cannot set up the MP4 container", allocated);
    muxer_.reset(muxer);

    open_encoder();

    stream_ = avformat_new_stream(muxer_.get(), nullptr);
    if (!stream_) fail(ErrorKind::out_of_memory, "cannot add the video stream", AVERROR(ENOMEM));
    stream_->time_base = encoder_->time_base;
    stream_->avg_frame_rate = encoder_->framerate;
    const int copied = avcodec_parameters_from_context(stream_->codecpar, encoder_.get());
    if (copied < 0) fail(ErrorKind::internal, "cannot describe the video stream", copied);

    drain_.emplace(*encoder_, *stream_, shown_name_, "the H.264 encoder", ErrorKind::internal);
    packet_writer_ = [this](AVPacket* packet) { write_packet(packet); };
    if (extra_) extra_->add_stream(muxer_.get());

    if (first_pass) {
        const int header = avformat_write_header(muxer_.get(), nullptr);
        if (header < 0) fail(ErrorKind::internal, "cannot start the first pass", header);
    } else {
        open_file(url);
    }

    picture_.reset(av_frame_alloc());
    if (!picture_) fail(ErrorKind::out_of_memory, "cannot allocate a video frame", AVERROR(ENOMEM));
    picture_->format = AV_PIX_FMT_YUV420P;
    picture_->width = format_.width;
    picture_->height = format_.height;
    picture_->color_primaries = AVCOL_PRI_BT709;
    picture_->color_trc = AVCOL_TRC_BT709;
    picture_->colorspace = AVCOL_SPC_BT709;
    picture_->color_range = AVCOL_RANGE_MPEG;
    picture_->chroma_location = AVCHROMA_LOC_CENTER;
    const int buffer = av_frame_get_buffer(picture_.get(), 0);
    if (buffer < 0) fail(ErrorKind::out_of_memory, "cannot allocate a video frame", buffer);
}

Mp4Writer::~Mp4Writer() = default;

void Mp4Writer::open_file(const std::string& url) {
    auto file_options = make_options(shown_name_, {{"protocol_whitelist", FILES_ONLY}});
    const int opened = with_options(file_options, [&](AVDictionary** raw) {
        return avio_open2(&muxer_->pb, url.c_str(), AVIO_FLAG_WRITE, nullptr, raw);
    });
    if (opened < 0) fail(ErrorKind::output_not_writable, "cannot open the file for writing", opened);
    check_options_taken(shown_name_, "the file protocol", file_options);
    // Fast start: the index goes before the media data so the file plays
    // while it is still being downloaded. The muxer reopens the file for
    // that, on the file protocol only.
    auto options = make_options(shown_name_, {{"movflags", "+faststart"}, {"protocol_whitelist", FILES_ONLY}});
    const int header = with_options(options, [&](AVDictionary** raw) {
        return avformat_write_header(muxer_.get(), raw);
    });
    if (header < 0) fail(ErrorKind::output_not_writable, "cannot write the file header", header);
    check_options_taken(shown_name_, "the MP4 muxer", options);
}

void Mp4Writer::open_encoder() {
    const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
    if (!codec)
        fail(ErrorKind::internal, "the H.264 encoder libx264 is not available",
             AVERROR_ENCODER_NOT_FOUND);
    encoder_.reset(avcodec_alloc_context3(codec));
    if (!encoder_) {
        fail(ErrorKind::out_of_memory, "cannot allocate the H.264 encoder", AVERROR(ENOMEM));
    }
    encoder_->width = format_.width;
    encoder_->height = format_.height;
    encoder_->pix_fmt = AV_PIX_FMT_YUV420P;
    encoder_->time_base = AVRational{1, format_.fps};
    encoder_->framerate = AVRational{format_.fps, 1};
    encoder_->sample_aspect_ratio = AVRational{1, 1};
    // The standard file's threads are fixed: its bytes depend on them.
    encoder_->thread_count = encoding_.standard
                                 ? MemoryBudget::here(format_.width, format_.height).stages().encoder_threads
                                 : encoding_.threads;
    encoder_->color_primaries = AVCOL_PRI_BT709;
    encoder_->color_trc = AVCOL_TRC_BT709;
    encoder_->colorspace = AVCOL_SPC_BT709;
    encoder_->color_range = AVCOL_RANGE_MPEG;
    // Chroma is the mean of each 2 × 2 block, so it sits at the block's centre.
    encoder_->chroma_sample_location = AVCHROMA_LOC_CENTER;
    if (muxer_->oformat->flags & AVFMT_GLOBALHEADER) {
        encoder_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    if (!encoding_.standard) {
        encoder_->gop_size = encoding_.key_interval;
        encoder_->rc_max_rate = encoding_.max_bit_rate;
        encoder_->rc_buffer_size = static_cast<int>(encoding_.buffer_bits);
        if (encoding_.two_pass()) {
            encoder_->bit_rate = encoding_.average_bit_rate;
            encoder_->flags |= encoding_.pass == 1 ? AV_CODEC_FLAG_PASS1 : AV_CODEC_FLAG_PASS2;
        }
    }
    auto options = encoder_options();
    const int opened = with_options(options, [&](AVDictionary** raw) {
        return avcodec_open2(encoder_.get(), codec, raw);
    });
    if (opened < 0) fail(ErrorKind::internal, "cannot open the H.264 encoder", opened);
    check_options_taken(shown_name_, "the H.264 encoder", options);
}

DictionaryPtr Mp4Writer::encoder_options() const {
    if (encoding_.standard) {
        // "ultrafast" turns the in-loop deblocking filter off; on, it costs a
        // few percent of the encoding and smooths the block edges of every
        // frame. CABAC stays off: it saves a sixth of the size but slows the
        // whole render by a sixth to a half, the more the busier the pictures.
        return make_options(shown_name_, {{"preset", "ultrafast"}, {"deblock", "0:0"}});
    }
    // High at 4.2 plays on every phone of the last decade and on the
    // platforms' own encoders.
    // The first pass leaves its statistics in a file the second reads;
    // one pass keeps to its quality target.
    const std::string crf = std::to_string(encoding_.crf);
    const auto [rate_key, rate_value] = encoding_.two_pass()
                                            ? std::pair("stats", encoding_.stats_file.c_str())
                                            : std::pair("crf", crf.c_str());
    return make_options(shown_name_, {{"preset", encoding_.preset},
                                      {"profile", "high"},
                                      {"level", "4.2"},
                                      {"x264-params", encoding_.x264_params},
                                      {rate_key, rate_value}});
}

void Mp4Writer::write_frame(const Frame& frame) {
    convert(frame);
    last_converted_.reset();
    encode_picture();
}

void Mp4Writer::write_frame(const FramePtr& frame) {
    if (frame != last_converted_) {
        convert(*frame);
        last_converted_ = frame;
    }
    encode_picture();
}

void Mp4Writer::convert(const Frame& frame) {
    if (finished_) {
        throw EngineError(ErrorKind::internal, shown_name_, "the video is already complete");
    }
    const CanvasSize size{frame.width(), frame.height()};
    const bool scaled = size != CanvasSize{format_.width, format_.height};
    if (scaled && !encoding_.standard) {
        if (!scaler_ || scaler_->from() != size) {
            scaler_.reset();
            scaler_.emplace(size, CanvasSize{format_.width, format_.height}, shown_name_);
        }
    } else if (scaled) {
        throw EngineError(ErrorKind::internal, shown_name_,
                          "a frame of " + std::to_string(frame.width()) + " x " +
                              std::to_string(frame.height()) + " pixels does not fit a video of " +
                              std::to_string(format_.width) + " x " + std::to_string(format_.height));
    }
    // The encoder copies each picture it is given, so the buffer is free;
    // should it ever keep one, this gives the picture a buffer of its own.
    const int writable = av_frame_make_writable(picture_.get());
    if (writable < 0) fail(ErrorKind::out_of_memory, "cannot allocate a video frame", writable);
    if (scaled) {
        to_yuv_(frame.view(), scaler_->full_size());
        scaler_->scale_into(*picture_);
        return;
    }
    to_yuv_(frame.view(), {picture_->data[0], picture_->data[1], picture_->data[2],
                           picture_->linesize[0], picture_->linesize[1], picture_->linesize[2]});
}

void Mp4Writer::encode_picture() {
    if (finished_) {
        throw EngineError(ErrorKind::internal, shown_name_, "the video is already complete");
    }
    picture_->pts = frames_written_;
    drain_->send(picture_.get(), packet_writer_);
    ++frames_written_;
    if (extra_) extra_->encode_until(seconds_written(), packet_writer_);
}

void Mp4Writer::finish() {
    if (finished_) return;
    drain_->flush(packet_writer_);
    if (extra_) extra_->finish(seconds_written(), packet_writer_);
    const int trailer = av_write_trailer(muxer_.get());
    if (trailer < 0) fail(ErrorKind::output_not_writable, "cannot complete the file", trailer);
    const int closed = avio_closep(&muxer_->pb);
    if (closed < 0) fail(ErrorKind::output_not_writable, "cannot close the file", closed);
    finished_ = true;
}

double Mp4Writer::seconds_written() const {
    return static_cast<double>(frames_written_) / format_.fps;
}

void Mp4Writer::write_packet(AVPacket* packet) {
    try {
        fault_injection::fail_if_due(fault_injection::Fault::output_write);
    } catch (const std::system_error& full) {
        av_packet_unref(packet);
        fail(ErrorKind::output_not_writable, "cannot write to the file", AVERROR(full.code().value()));
    }
    // The muxer takes the packet's data and leaves it blank, even on failure.
    const int written = av_interleaved_write_frame(muxer_.get(), packet);
    if (written < 0) fail(ErrorKind::output_not_writable, "cannot write to the file", written);
}

void Mp4Writer::fail(ErrorKind kind, const std::string& what, int error,
                     SourceLocation where) const {
    throw_ffmpeg_error(kind, shown_name_, what, error, where);
}

}  // namespace vistaloom
