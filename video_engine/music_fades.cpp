#include "music_fades.h"

#include <algorithm>

namespace vistaloom {

double fade_duration(double total_sec) { return std::min(2.0, 0.1 * total_sec); }

MusicFades fades_for(const std::string& fade_audio, double FADE_DUR) {
    MusicFades fades;
    if (fade_audio == "in" || fade_audio == "both") fades.in_sec = FADE_DUR;
    if (fade_audio == "out" || fade_audio == "both") fades.out_sec = FADE_DUR;
    return fades;
}

}  // namespace vistaloom
