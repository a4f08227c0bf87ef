// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <vistaloom/slideshow.h>
#include "file_stamp.h"
#include "planned_video.h"
#include "progress_report.h"
#include "song_chain.h"
#include "sound_mix.h"
#include "sound_source.h"

namespace vistaloom {

// How far the music is lowered under a clip's own sound.
inline constexpr double MUSIC_UNDER_CLIPS = 0.3;

// What a plan's video sounds of, down to its files as they were: two plans
// whose sounds are equal sound the same, and make_sound makes it.
struct PlanSound {
    MusicSettings music;
    std::optional<FileStamp> music_stamp;
    // Where the music begins, as found: the best part moves with the video.
    double music_start = 0;
    double seconds = 0;  // the video's length
    struct Clip {
        // Under its picture: from the start of its run for the run's
        // length, faded in and out over the half of a transition that its
        // run shares with one, or over an instant at a cut.
        PlacedSound placed;
        std::optional<FileStamp> stamp;
        friend bool operator==(const Clip&, const Clip&) = default;
    };
    // The clips with sound, in video order (a clip's sound switched off is
    // none): the spans of the video under which clips' sound plays.
    std::vector<Clip> clips;
    // Several songs, each placed with its crossfades (empty for one song,
    // which plays from music_start); with the stamps of their files.
    std::vector<ChainedSong> songs;
    std::vector<std::optional<FileStamp>> song_stamps;
    // The loudness the whole sound is brought to, with the true peak's
    // ceiling (dBTP); none to leave it as it is.
    std::optional<double> loudness_lufs;
    double true_peak_dbtp = -1;
    friend bool operator==(const PlanSound&, const PlanSound&) = default;
};

PlanSound plan_sound(const PlannedVideo& video);

// The video's sound, the one maker of it for the player and the writer: the
// music alone (open_music, reported; several songs crossfaded one into the
// next) when the video has no clip with sound or music that leaves the
// clips silent (clip_sound off); else one mix of the clips' sound and the
// music, if any, lowered under them. With a loudness, all of it is made
// twice: once to be measured (reported), then brought to the loudness as
// it is read, its loudness as written reported once read to the end.
// nullptr for a video without sound.
std::unique_ptr<SoundSource> make_sound(const PlanSound& sound, const ProgressReport& report);

}  // namespace vistaloom
