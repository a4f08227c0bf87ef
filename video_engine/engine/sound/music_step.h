// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <memory>
#include <optional>
#include <string>

#include <vistaloom/modes.h>
#include "music_track.h"
#include "muxed_stream.h"
#include "progress_report.h"
#include "sound_source.h"

namespace vistaloom {

// The music step of a generation, run once the video's length is known and
// before writing starts: the music track cut to the video and given its
// fades, taken from `start_sec` of the song on.
// - no path, or nothing at the path (music_chosen): none, and nothing is
//   reported;
// - otherwise attaching_music is reported and the track opened. Any failure
//   in there is dropped silently: none, and the video has no music.
std::optional<MusicTrack> open_music(const std::string& audio_path, FadeMode fade_audio,
                                     double total_sec, const ProgressReport& report,
                                     double start_sec = 0);

// A sound as the stream the writer muxes beside the video; nullptr for no
// sound, and for a sound whose encoder cannot be set up: sound never fails
// the video, which is then written without it.
std::unique_ptr<MuxedStream> muxed_sound(std::unique_ptr<SoundSource> sound);

// The music alone (open_music) as the stream the writer muxes; nullptr
// without it.
std::unique_ptr<MuxedStream> attach_music(const std::string& audio_path,
                                          FadeMode fade_audio, double total_sec,
                                          const ProgressReport& report, double start_sec = 0);

}  // namespace vistaloom
