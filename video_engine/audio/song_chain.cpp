// SPDX-License-Identifier: GPL-2.0-or-later
#include "song_chain.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <vistaloom/engine_error.h>
#include "audio_format.h"

namespace vistaloom {
namespace {

std::int64_t samples_in(double seconds) { return std::max<std::int64_t>(0, std::llround(seconds * MUSIC_SAMPLE_RATE)); }

}  // namespace

SongChain::SongChain(std::vector<ChainedSong> songs, MusicFades fades, std::int64_t total_samples)
    : songs_(std::move(songs)), fade_in_(samples_in(fades.in_sec)), fade_out_(samples_in(fades.out_sec)) {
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
    const std::int64_t left = song.samples - into;
    if (left < song.fade_out)
        gain *= std::sin(std::numbers::pi / 2 * static_cast<double>(left) / static_cast<double>(song.fade_out));
    if (sample < fade_in_) gain *= static_cast<double>(sample) / static_cast<double>(fade_in_);
    if (end_ - sample < fade_out_) gain *= static_cast<double>(end_ - sample) / static_cast<double>(fade_out_);
    return gain;
}

SongChain::Playing& SongChain::playing(std::size_t song) {
    for (Playing& entry : playing_)
        if (entry.song == song) return entry;
    Playing& entry = playing_.emplace_back(Playing{song, std::nullopt});
    const ChainedSong& placed = songs_[song];
    try {
        entry.track.emplace(placed.path, placed.from);
        entry.track->cut(static_cast<double>(placed.samples) / MUSIC_SAMPLE_RATE);
    } catch (const EngineError&) {
        // Changed since the plan: silence in its place.
        entry.track.reset();
    }
    return entry;
}

int SongChain::read(std::uint8_t** planes, int max_samples) {
    const auto count = static_cast<int>(std::clamp<std::int64_t>(end_ - emitted_, 0, max_samples));
    auto* out_left = reinterpret_cast<float*>(planes[0]);
    auto* out_right = reinterpret_cast<float*>(planes[1]);
    std::fill_n(out_left, count, 0.0f);
    std::fill_n(out_right, count, 0.0f);
    if (count == 0) return 0;
    for (std::vector<float>& channel : scratch_) channel.assign(static_cast<std::size_t>(count), 0.0f);
    std::uint8_t* scratch[] = {reinterpret_cast<std::uint8_t*>(scratch_[0].data()),
                               reinterpret_cast<std::uint8_t*>(scratch_[1].data())};
    const std::int64_t first = emitted_;
    const std::int64_t end = emitted_ + count;
    for (std::size_t s = 0; s < songs_.size(); ++s) {
        const ChainedSong& song = songs_[s];
        const std::int64_t from = std::max(first, song.at);
        const std::int64_t to = std::min(end, song.at + song.samples);
        if (from >= to) continue;
        Playing& entry = playing(s);
        if (!entry.track) continue;
        const int got = entry.track->read(scratch, static_cast<int>(to - from));
        for (int i = 0; i < got; ++i) {
            const auto at = static_cast<std::size_t>(from + i - first);
            const auto gain = static_cast<float>(gain_at(song, from + i));
            out_left[at] += scratch_[0][static_cast<std::size_t>(i)] * gain;
            out_right[at] += scratch_[1][static_cast<std::size_t>(i)] * gain;
        }
    }
    std::erase_if(playing_, [&](const Playing& entry) {
        return songs_[entry.song].at + songs_[entry.song].samples <= end;
    });
    for (int i = 0; i < count; ++i) {
        out_left[i] = std::clamp(out_left[i], -1.0f, 1.0f);
        out_right[i] = std::clamp(out_right[i], -1.0f, 1.0f);
    }
    emitted_ = end;
    return count;
}

}  // namespace vistaloom
