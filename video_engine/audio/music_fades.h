// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <vistaloom/modes.h>

namespace vistaloom {

// The length of each fade: a tenth of the video, at most two seconds.
double fade_duration(double total_sec);

// Which ends of the music fade, and over how many seconds (0: that end
// plays at full volume).
struct MusicFades {
    double in_sec = 0;
    double out_sec = 0;
};

// In and both fade in, out and both fade out; none leaves the music as it is.
MusicFades fades_for(FadeMode fade_audio, double FADE_DUR);

}  // namespace vistaloom
