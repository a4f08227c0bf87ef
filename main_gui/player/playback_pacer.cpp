// SPDX-License-Identifier: GPL-2.0-or-later
#include "player/playback_pacer.h"

#include <algorithm>
#include <cmath>

namespace vistaloom {

// Holds the position as a start in seconds plus the time the clock has run since, and works out
// from it which frame and which sound are due. play, pause and seek set that start; step, called
// repeatedly, hands out the sound in sequence and reports a frame once it is due, ready and not
// yet shown. The caller must pass times from one clock, and a frame rate above zero, as the
// duration is divided by it.
PlaybackPacer::PlaybackPacer(int fps, std::size_t frame_count, std::size_t sound_samples,
                             int sample_rate)
    : fps_(fps), frame_count_(frame_count), sound_samples_(sound_samples), sample_rate_(sample_rate) {}

double PlaybackPacer::duration() const { return static_cast<double>(frame_count_) / fps_; }

void PlaybackPacer::play(std::int64_t now) {
    if (playing_) return;
    const double from = start_position_ >= duration() ? 0.0 : start_position_;
    // Starts the clock afresh, so the time spent paused does not count as played.
    seek(from, now);
    playing_ = true;
}

void PlaybackPacer::pause(std::int64_t now) {
    if (!playing_) return;
    start_position_ = position(now);
    start_clock_ = now;
    playing_ = false;
}

void PlaybackPacer::seek(double seconds, std::int64_t now) {
    start_position_ = std::clamp(seconds, 0.0, duration());
    start_clock_ = now;
    sound_next_ = std::min(
        static_cast<std::size_t>(std::llround(start_position_ * sample_rate_)), sound_samples_);
    // Frames skipped by a seek were not late.
    shown_.reset();
}

double PlaybackPacer::position(std::int64_t now) const {
    if (!playing_) return start_position_;
    const double run = static_cast<double>(std::max<std::int64_t>(now - start_clock_, 0)) / 1e6;
    return std::min(start_position_ + run, duration());
}

std::size_t PlaybackPacer::frame_at(double seconds) const {
    if (frame_count_ == 0) return 0;
    // The small addition keeps a time that rounding left a hair under frame 15's start from giving
    // 14.
    const auto frame = static_cast<std::size_t>(std::max(seconds, 0.0) * fps_ + 1e-9);
    return std::min(frame, frame_count_ - 1);
}

PlaybackPacer::Step PlaybackPacer::step(std::int64_t now, std::size_t sound_room,
                                        const std::function<bool(std::size_t)>& is_ready) {
    Step step;
    if (playing_) {
        step.sound_from = sound_next_;
        step.sound_count = std::min(sound_room, sound_samples_ - sound_next_);
        sound_next_ += step.sound_count;
    }
    const double at = position(now);
    if (playing_ && at >= duration()) {
        pause(now);
        step.ended = true;
    }
    if (frame_count_ == 0) return step;
    const std::size_t due = frame_at(at);
    // A frame that is not ready leaves shown_ alone, so the next step asks again for whatever is
    // due by then.
    if (shown_ == due || !is_ready(due)) return step;
    // With 10 shown and 14 due, frames 11 to 13 are dropped: 3.
    if (shown_ && *shown_ < due) step.dropped = due - *shown_ - 1;
    shown_ = due;
    step.show = due;
    return step;
}

}  // namespace vistaloom
