// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <vistaloom/frame.h>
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
    int rotation = 0;    // clockwise quarter turns applied, in degrees: 0, 90, 180, 270
    bool has_sound = false;
    ClipColour colour;
};

// One video clip, decoded as it is asked for: its picture at a time of the
// clip is its latest frame at or before that time (its first before it),
// placed by the frames' own timestamps whatever the frame rate, made
// upright and into BT.709 RGB of the asked shape. Times asked in rising
// order decode forward, and so do times a few frames back (several threads
// making the video's frames ask slightly out of order): the last
// RECENT_FRAMES decoded frames are kept. An earlier time seeks back. Never
// more than those frames and the one after them are held, never the clip.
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
    // damaged (no frame decodes) or of no length.
    ClipReader(const std::string& path, ClipPicture picture);
    ~ClipReader();
    ClipReader(const ClipReader&) = delete;
    ClipReader& operator=(const ClipReader&) = delete;

    const ClipInfo& info() const { return info_; }
    const std::string& path() const { return path_; }

    // The picture shown at `seconds` from the clip's start.
    FramePtr picture_at(double seconds);

    static constexpr std::size_t RECENT_FRAMES = 4;

private:
    void open_decoder();
    bool decode_next();
    bool usable(const AVFrame& frame) const;
    void seek_before(double seconds);
    std::unique_ptr<ClipFilterGraph> take_filters(const AVFrame& frame);

    std::string path_;
    ClipPicture picture_;
    ClipInfo info_;
    InputContextPtr input_;
    CodecContextPtr decoder_;
    PacketPtr packet_;
    int stream_index_ = -1;
    AVRational time_base_{1, 1};
    std::optional<std::int64_t> origin_;  // the first frame's timestamp
    bool input_ended_ = false;
    bool flushed_ = false;

    // A decoded frame at its time, and its picture once made.
    struct Decoded {
        AvFramePtr frame;
        double seconds = 0;
        FramePtr picture;
    };
    std::deque<Decoded> recent_;  // in time order, at most RECENT_FRAMES
    AvFramePtr next_;             // the frame after them, decoded ahead
    double next_seconds_ = 0;
    bool has_next_ = false;
    double last_seconds_ = 0;  // the time of the last frame decoded

    std::mutex mutex_;
    std::vector<std::unique_ptr<ClipFilterGraph>> idle_filters_;
};

}  // namespace vistaloom
