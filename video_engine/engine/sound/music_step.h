// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <memory>
#include <optional>
#include <string>

#include <vistaloom/modes.h>
#include "music_track.h"
#include "muxed_stream.h"
#include "progress_report.h"

namespace vistaloom {

// The music step of a generation, run once the video's length is known and
// before writing starts. Returns the stream the writer muxes beside the
// video, or nullptr for a video without sound:
// - no path, or nothing at the path: nothing is reported;
// - otherwise attaching_music is reported, the track is opened, cut to
//   the video when longer, given its fades and made ready to encode. Any
//   failure in there is dropped silently (and the video has no sound).
// The music track itself, cut to the video and given its fades, for a
// mix; none on any failure, as above. Reports attaching_music when chosen.
// Both take the music from `start_sec` of the song on.
std::optional<MusicTrack> open_music(const std::string& audio_path, FadeMode fade_audio,
                                     double total_sec, const ProgressReport& report,
                                     double start_sec = 0);

std::unique_ptr<MuxedStream> attach_music(const std::string& audio_path,
                                          FadeMode fade_audio, double total_sec,
                                          const ProgressReport& report, double start_sec = 0);

}  // namespace vistaloom
