// SPDX-License-Identifier: GPL-2.0-or-later
#include "music_fades.h"

#include <algorithm>

namespace vistaloom {

double fade_duration(double total_sec) { return std::min(2.0, 0.1 * total_sec); }

MusicFades fades_for(FadeMode fade_audio, double FADE_DUR) {
    MusicFades fades;
    if (fade_audio == FadeMode::in || fade_audio == FadeMode::both) fades.in_sec = FADE_DUR;
    if (fade_audio == FadeMode::out || fade_audio == FadeMode::both) fades.out_sec = FADE_DUR;
    return fades;
}

}  // namespace vistaloom
