// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <vistaloom/frame.h>
#include "byte_range_io.h"
#include "clip_colour.h"
#include "clip_filter_graph.h"
#include "ffmpeg_ptr.h"

namespace vistaloom {

// The largest side of a clip's picture, in pixels.
inline constexpr int MAX_CLIP_SIDE = 8192;

// What a clip is, as a slide needs it.
struct ClipInfo {
    int width = 0;   // upright, as a phone shows it
    int height = 0;
    double seconds = 0;  // the length of its picture
    // Its first shown frame's time on the file's own clock, where the
    // clip's times start: its sound at a time of the clip lies this much
    // later on that clock.
    double first_frame_seconds = 0;
    int rotation = 0;    // clockwise quarter turns applied, in degrees: 0, 90, 180, 270
    bool has_sound = false;
    ClipColour colour;
};

// How a clip's pictures are going to be asked for, so that the reader
// keeps only what can still be shown.
struct ClipPlayback {
    // The times asked are whole frames of this rate from `from`; a decoded
    // frame no such time falls on is dropped at once. 0: any time.
    int fps = 0;
    // No time from here on is asked while playing forward: once the clip is
    // decoded past the last frame before it, its decoder is closed (asking
    // such a time, or an earlier one than those kept, opens it again).
    double seconds = std::numeric_limits<double>::infinity();
    // No time before this is asked (the clip's in point): frames that only
    // show before it are never kept.
    double from = 0;
};

// One video clip, decoded as it is asked for: its picture at a time of the
// clip is its latest frame at or before that time (its first before it),
// placed by the frames' own timestamps whatever the frame rate, made
// upright and into BT.709 RGB of the asked shape.
//
// Times asked in rising order decode forward, and so do times a little
// back (several threads making the video's frames ask slightly out of
// order): at most KEPT_FRAMES frames that can still be shown are kept,
// each as decoded until its picture is made and then as that picture
// alone. With whole frames of a rate asked, the oldest frames go once every
// time they show has been asked, and one that shows none is never kept. An
// earlier time seeks back, and so does a time far ahead of the decoding with
// a key frame between (a trimmed clip's in point, a player's scrub): the
// clip is decoded from the key frame at or before it, never from its start,
// and on the way there a frame that no picture uses (one shown before a
// later frame already on its way, that no other frame refers to) is not
// decoded at all. Never more than those and the frame after them are held,
// never the clip.
//
// Damage inside the clip loses the frames it touches, so the last good one
// stays on screen; the end of the readable data ends the clip there.
// Safe to share between threads: decoding is one call at a time, while
// pictures are made from the decoded frames at once, each thread with a
// filter graph of its own.
class ClipReader {
public:
    // Opens the clip (only MP4, MOV, M4V and WebM containers, only from
    // files) and decodes its first frame. Throws EngineError with the kind
    // an unreadable photo has: no file; not a clip (no video stream, a
    // container or codec not read); too large (a side over MAX_CLIP_SIDE);
    // damaged (no frame decodes) or of no length. With `bytes` only that
    // part of the file is read, as a clip of its own (a moving photo's video).
    ClipReader(const std::string& path, ClipPicture picture, ClipPlayback playback = {},
               ClipBytes bytes = {});
    ~ClipReader();
    ClipReader(const ClipReader&) = delete;
    ClipReader& operator=(const ClipReader&) = delete;

    const ClipInfo& info() const { return info_; }
    const std::string& path() const { return path_; }

    // The picture shown at `seconds` from the clip's start. Throws
    // EngineError naming the clip.
    FramePtr picture_at(double seconds);

    // Whether the clip's file and decoder are open now.
    bool decoding() const { return decoding_; }

    static constexpr std::size_t KEPT_FRAMES = 8;

private:
    // The open file and its decoder.
    struct Source {
        std::unique_ptr<ByteRangeIo> range;  // the part of the file read, when not all of it
        InputContextPtr input;
        CodecContextPtr decoder;
        PacketPtr packet;
        int stream_index = -1;
        bool input_ended = false;
        bool flushed = false;
    };
    // A frame that can be shown, from its time on: as decoded until its
    // picture is made, then as that picture.
    struct Kept {
        double seconds = 0;
        AvFramePtr frame;
        FramePtr picture;
        bool making = false;  // a thread is making its picture
        int shows = -1;       // with whole frames asked: the times it shows, once the next frame is known
        int served = 0;       // the times it was asked for
    };

    Source open_source();
    bool decode_next();
    bool usable(const AVFrame& frame) const;
    void advance_to(double seconds);
    void keep_next();
    int times_between(double from, double until) const;
    bool done_with(const Kept& kept) const;
    FramePtr serve(std::deque<Kept>::iterator kept);
    void rewind_to(double seconds);
    bool worth_seeking_ahead(double seconds) const;
    void catch_up_to(double seconds);
    void skip_passed(const AVPacket& packet);
    void caught_up(double seconds);
    void close_when_done();
    std::unique_ptr<ClipFilterGraph> take_filters(const AVFrame& frame, std::unique_lock<std::mutex>& lock);

    std::string path_;
    ClipPicture picture_;
    ClipPlayback playback_;
    ClipBytes bytes_;
    double last_time_;  // the last time asked while playing forward
    ClipInfo info_;
    int width_ = 0;  // as stored
    int height_ = 0;
    AVRational time_base_{1, 1};
    std::optional<std::int64_t> origin_;  // the first frame's timestamp

    std::mutex mutex_;
    std::atomic<bool> decoding_{false};  // source_ is open; read without the lock
    std::condition_variable made_;
    std::optional<Source> source_;
    std::deque<Kept> kept_;  // in time order, at most KEPT_FRAMES
    AvFramePtr next_;        // the frame after them, decoded ahead
    double next_seconds_ = 0;
    bool has_next_ = false;
    bool at_end_ = false;  // every frame of the clip has been decoded
    // With the decoder closed early: no frame after the last kept one
    // starts before this.
    double known_until_ = 0;
    double last_seconds_ = 0;  // the time of the last frame decoded
    // While decoding from a key frame up to a time sought: that time, and
    // the latest stamp sent to the decoder at or before it.
    std::optional<double> catch_up_to_;
    std::optional<std::int64_t> latest_sent_;
    std::vector<std::unique_ptr<ClipFilterGraph>> idle_filters_;
    int filters_in_use_ = 0;
    int most_filters_ = 1;  // graphs at once, within the memory they may hold
};

}  // namespace vistaloom
