// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

namespace vistaloom {

// The player's timing, apart from Qt and from any real clock: where
// playing stands against a clock the player reads (the sound's while there
// is sound, else the system's), which frame to show, which frames came too
// late to show, and how much sound to hand the output. Times are the
// clock's microseconds; the clock only has to run forward while playing.
class PlaybackPacer {
public:
    // `sound_samples`: the music's length in samples per channel (0: none).
    PlaybackPacer(int fps, std::size_t frame_count, std::size_t sound_samples = 0,
                  int sample_rate = 48000);

    bool playing() const { return playing_; }
    double duration() const;
    // From the end, playing starts again at the beginning.
    void play(std::int64_t now);
    void pause(std::int64_t now);
    // Moves to `seconds` (kept within the video); playing goes on from there.
    void seek(double seconds, std::int64_t now);
    double position(std::int64_t now) const;
    std::size_t frame_at(double seconds) const;

    struct Step {
        // The sound to hand the output now: samples per channel from `sound_from`.
        std::size_t sound_from = 0;
        std::size_t sound_count = 0;
        // The frame to show, when a newer one is due and ready.
        std::optional<std::size_t> show;
        // Frames whose time passed before they were ready: never shown.
        std::size_t dropped = 0;
        // Playing reached the end and stopped there.
        bool ended = false;
    };
    // One turn of the player: first the sound (up to `sound_room` samples
    // per channel, never held back by the pictures), then the newest due
    // frame if `is_ready` says it has been made.
    Step step(std::int64_t now, std::size_t sound_room,
              const std::function<bool(std::size_t)>& is_ready);

private:
    int fps_;
    std::size_t frame_count_;
    std::size_t sound_samples_;
    int sample_rate_;
    bool playing_ = false;
    double start_position_ = 0;  // seconds, at start_clock_
    std::int64_t start_clock_ = 0;
    std::size_t sound_next_ = 0;  // the next sample to hand out
    std::optional<std::size_t> shown_;
};

}  // namespace vistaloom
