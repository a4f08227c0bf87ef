// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>
#include <vector>

// Small video clips made by the tests with FFmpeg's own command-line tool
// and encoders, from its synthetic sources.
namespace vistaloom::test_support {

// Runs `ffmpeg -hide_banner -loglevel error -y ARGS...` (no shell). Throws
// std::runtime_error when it fails.
void run_ffmpeg(const std::vector<std::string>& args);

// Whether this FFmpeg has the named encoder.
bool has_encoder(const std::string& name);

// An H.264 encoder: libx264 when present, else FFmpeg's own mpeg4.
std::string picture_encoder();

// Encodes the lavfi source graph `source` as a clip at `path` with the
// encoder (and any further output options) given.
void make_clip(const std::string& path, const std::string& source,
               const std::vector<std::string>& output_options = {});

// A clip that tells its own time, for trimming: second k from its first
// shown frame is grey of level 16 + 20 k on every pixel and sounds a sine of
// telling_pitch(k); at most 11 s, a key frame every `key_interval` frames.
// An MP4 holds H.264 with B-frames (so it starts with an edit list, as a
// phone's does) and 48 kHz stereo AAC; a WebM (by the path's extension)
// VP9 and Opus.
struct TellingClip {
    double seconds = 10;
    int fps = 30;
    int width = 64;
    int height = 64;
    int key_interval = 30;
};
void make_telling_clip(const std::string& path, const TellingClip& clip = {});
// The second a telling clip's picture shows, from the level of its red,
// green or blue at any pixel (RGB, full range).
int telling_second(int level);
// The pitch of second `second`, in Hz.
inline double telling_pitch(int second) { return 300.0 + 100.0 * second; }

// The same clip with a display matrix turning it `degrees` counterclockwise
// (the container's "rotate" tag; the picture itself is untouched).
void tag_rotation(const std::string& from, const std::string& to, int degrees);

// The same clip (one HEVC stream) marked as Dolby Vision profile 8 by its
// configuration record, its base layer compatible as `compatibility` says
// (4: HLG, 1: PQ): what a phone's Dolby Vision clip has beside its picture.
// The container states no transfer; the stream's own tags are kept.
void mark_dolby_vision(const std::string& from, const std::string& to, int compatibility);

}  // namespace vistaloom::test_support
