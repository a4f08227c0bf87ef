// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include <vistaloom/engine_error.h>
#include <vistaloom/source_location.h>
#include <vistaloom/frame.h>
#include <vistaloom/frame_rate.h>
#include "encoder_drain.h"
#include "ffmpeg_ptr.h"
#include "frame_scaler.h"
#include "muxed_stream.h"
#include "video_encoding.h"
#include "yuv420_planes.h"

namespace vistaloom {

// The shape of the video stream.
struct VideoFormat {
    int width = 1080;   // even
    int height = 1920;  // even
    int fps = VIDEO_FPS;
};

// Turns one RGB frame into the planes of the picture the encoder takes. It
// must give BT.709 limited-range 4:2:0, the colour description the stream
// is tagged with.
using PictureConverter = void (*)(ImageView rgb, const Yuv420Planes& out);

// Writes an MP4 of H.264 video (libx264, preset "ultrafast" with the
// deblocking filter on, 4 threads, yuv420p in BT.709 limited range, tagged
// as such) with the index at the front of the file, plus an optional extra
// stream such as the music track. Frames go in one at a time with
// write_frame(); finish() completes the file. A writer destroyed before
// finish() leaves an incomplete file, which its owner is expected to
// discard.
//
// With an encoding other than the standard one the stream is H.264 High at
// level 4.2 (the encoding's preset), a key frame at least every key_interval frames,
// at its quality target or its average bit rate; frames of another size
// than the video's are scaled to it as a whole. A first pass writes no
// file, only the statistics of the encoding.
class Mp4Writer {
public:
    // Opens `file` for writing and writes the header. `shown_name` is the
    // name used in error messages (the user's output path). `extra` is added
    // before the header, fed after every frame and finished at the end; it
    // must outlive the writer. Frames are turned into pictures by `to_yuv`.
    Mp4Writer(const std::filesystem::path& file, std::string shown_name, VideoFormat format,
              PictureConverter to_yuv, MuxedStream* extra = nullptr,
              VideoEncoding encoding = {});
    ~Mp4Writer();
    Mp4Writer(const Mp4Writer&) = delete;
    Mp4Writer& operator=(const Mp4Writer&) = delete;

    // Encodes the next frame of the video; it must have the format's size.
    void write_frame(const Frame& frame);
    // The same; a frame equal (the same object) to the one before it is not
    // converted again, so still images cost only their encoding.
    void write_frame(const FramePtr& frame);
    // Flushes the encoders and writes the index; the file is complete and
    // closed when this returns. Every write error, the closing one included,
    // is thrown as EngineError naming the file.
    void finish();

    std::int64_t frames_written() const { return frames_written_; }
    // The length of the video written so far, in seconds.
    double seconds_written() const;

private:
    [[noreturn]] void fail(ErrorKind kind, const std::string& what, int error,
                           SourceLocation where = SourceLocation::current()) const;
    void open_encoder();
    // The libx264 options of the encoding; only the standard one's are fixed.
    DictionaryPtr encoder_options() const;
    void open_file(const std::string& url);
    void convert(const Frame& frame);
    void encode_picture();
    void write_packet(AVPacket* packet);

    std::string shown_name_;
    VideoFormat format_;
    PictureConverter to_yuv_;
    MuxedStream* extra_;
    VideoEncoding encoding_;
    std::optional<FrameScaler> scaler_;  // for frames of another size
    OutputContextPtr muxer_;
    CodecContextPtr encoder_;
    AVStream* stream_ = nullptr;
    AvFramePtr picture_;
    FramePtr last_converted_;  // what picture_ holds, when known
    std::optional<EncoderDrain> drain_;  // once the stream exists
    PacketWriter packet_writer_;
    std::int64_t frames_written_ = 0;
    bool finished_ = false;
};

}  // namespace vistaloom
