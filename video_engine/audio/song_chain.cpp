// SPDX-License-Identifier: GPL-2.0-or-later
#include "song_chain.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <vistaloom/engine_error.h>
#include "audio_format.h"
#include "music_samples.h"

namespace vistaloom {

// Mixes a planned list of songs into one continuous sound, with emitted_ as the position on the
// time line. Each read takes the next window of samples, adds the part of every song that overlaps
// it, weighted by gain_at(), and closes the tracks that are over. Tracks are read onwards from
// where they stopped, so the windows have to follow one another without gaps.
SongChain::SongChain(std::vector<ChainedSong> songs, MusicFades fades, std::int64_t total_samples)
    : songs_(std::move(songs)), fade_in_(samples_in(fades.in_sec)), fade_out_(samples_in(fades.out_sec)) {
    // name() returns the first song's path and the end comes from the last song, so both need a
    // non-empty list.
    if (songs_.empty()) throw EngineError(ErrorKind::internal, "a chain of songs without a song");
    end_ = std::min(total_samples, songs_.back().at + songs_.back().samples);
}

double SongChain::gain_at(const ChainedSong& song, std::int64_t sample) const {
    const std::int64_t into = sample - song.at;
    double gain = 1;
    // Equal power: the song coming in rises as a sine while the one going
    // out falls as a cosine of the same angle.
    if (into < song.fade_in)
        gain *= std::sin(std::numbers::pi / 2 * static_cast<double>(into) / static_cast<double>(song.fade_in));
    // Counting down turns the sine into the matching cosine. A quarter into a crossfade of 1000
    // samples, the new song has sin(22.5°) ≈ 0.383 and the old one, with 750 left, sin(67.5°) ≈
    // 0.924; their squares add up to 1.
    const std::int64_t left = song.samples - into;
    if (left < song.fade_out)
        gain *= std::sin(std::numbers::pi / 2 * static_cast<double>(left) / static_cast<double>(song.fade_out));
    // A fade of length 0 fails this test for samples from 0 on, so it never divides by zero.
    if (sample < fade_in_) gain *= static_cast<double>(sample) / static_cast<double>(fade_in_);
    if (end_ - sample < fade_out_) gain *= static_cast<double>(end_ - sample) / static_cast<double>(fade_out_);
    return gain;
}

int SongChain::read(std::uint8_t** planes, int max_samples) {
    const auto count = static_cast<int>(std::clamp<std::int64_t>(end_ - emitted_, 0, max_samples));
    MixPlanes mix(planes, count, scratch_);
    if (count == 0) return 0;
    const std::int64_t first = emitted_;
    const std::int64_t end = emitted_ + count;
    for (std::size_t s = 0; s < songs_.size(); ++s) {
        const ChainedSong& song = songs_[s];
        const std::int64_t from = std::max(first, song.at);
        const std::int64_t to = std::min(end, song.at + song.samples);
        if (from >= to) continue;
        // A song changed since the plan is silence in its place.
        MusicTrack* track = playing_.track(s, [&] {
            MusicTrack opened(song.path, song.from);
            opened.cut(static_cast<double>(song.samples) / MUSIC_SAMPLE_RATE);
            return opened;
        });
        if (!track) continue;
        const int got = track->read(mix.scratch(), static_cast<int>(to - from));
        for (int i = 0; i < got; ++i) {
            // `i` counts from the song's part, `at` from the window: a song starting at 5000 in a
            // window from 4000 is written from index 1000.
            const auto at = static_cast<std::size_t>(from + i - first);
            const auto gain = static_cast<float>(gain_at(song, from + i));
            for (int channel = 0; channel < MUSIC_CHANNELS; ++channel) mix.out(channel)[at] += mix.read(channel)[i] * gain;
        }
    }
    playing_.close_if([&](std::size_t s) { return songs_[s].at + songs_[s].samples <= end; });
    // Done after all songs are added, as a crossfade can exceed full scale: two samples of 0.9 at
    // its middle give about 1.27.
    mix.clamp();
    emitted_ = end;
    return count;
}

}  // namespace vistaloom
