// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <vistaloom/progress_sink.h>
#include <vistaloom/render_options.h>
#include "picture_timing.h"

namespace vistaloom {

struct MusicTimed {
    PictureTiming timing;
    std::vector<double> beats;  // every beat found, in seconds
};

// The pictures' timing from the music, when RenderOptions asks for it and
// the music step will run (music_chosen). `request` brings the pictures and
// the settings; the music fills in the rest. Otherwise nothing: the fixed
// timing stands.
//
// Reported within the music step, at 52: "ビートを解析中..." (or, without
// beat sync, "音楽の長さを測定中...") before the analysis, then one status
// line for each way the timing could not be what was asked. The music is
// decoded up to the longest video the pictures can make; music that cannot
// be read gives the fixed timing, as it gives a video without sound.
std::optional<MusicTimed> time_to_music(const std::string& audio_path,
                                        const RenderOptions& options, TimingRequest request,
                                        ProgressSink* logger);

}  // namespace vistaloom
