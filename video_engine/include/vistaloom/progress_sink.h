// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>
#include <string>

namespace vistaloom {

// The steps of a run, in the order they come. Callers turn them into words.
enum class ProgressPhase {
    loading,          // before image `done + 1` of `total` is loaded and fitted
    analysing_beats,  // the music is searched for beats, for the timing
    measuring_music,  // the music's length is measured, for the timing
    assembling,       // `done` of `total` pictures placed (0: placing starts)
    assembled,        // every frame of the video is planned
    attaching_music,  // the music is opened, cut to the video and faded
    measuring_loudness,  // the video's sound is measured, to bring it to its loudness
    writing_starts,   // the writer is about to take the first frame
    writing,          // `done` of `total` frames written
    first_pass,       // of two passes: `done` of `total` frames measured, no file yet
    second_pass,      // of two passes: `done` of `total` frames written
    finished,         // the video is complete
};

struct Progress {
    ProgressPhase phase = ProgressPhase::loading;
    std::size_t done = 0;
    std::size_t total = 0;
    // How much of the whole run is done, from 0 to 1.
    double fraction = 0;
};

// Why the timing is not what was asked.
enum class ProgressNotice {
    music_unreadable,  // the music could not be read: even timing
    no_pulse,          // no beat to follow: even timing
    music_too_short,   // the video ends after the music
    music_too_long,    // the video ends before the music
    song_unreadable,   // one of several songs could not be read: left out (file_notice names it)
    sound_too_quiet,   // the sound is (nearly) silent: not raised all the way to its loudness
};

// The video's sound as it was written when it was brought to a loudness:
// its integrated loudness (BS.1770, LUFS), measured again on what went to
// the encoder, and the gain that took it there.
struct SoundLoudness {
    double lufs = 0;
    double gain_db = 0;
    bool limited = false;  // a true-peak limiter took the peaks the gain pushed over
};

// Receives the progress of a run. Called from the running thread and from
// the engine's watcher thread, so implementations must accept calls from
// any thread.
class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    virtual void progress(const Progress& progress) = 0;
    virtual void notice(ProgressNotice) {}
    // A notice about one file (a song left out); by default the notice alone.
    virtual void file_notice(ProgressNotice notice, const std::string& /*file*/) { this->notice(notice); }
    // Once the sound brought to a loudness has been written.
    virtual void loudness(const SoundLoudness&) {}
};

}  // namespace vistaloom
