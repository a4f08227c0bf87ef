// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "mix_parts.h"
#include "music_fades.h"
#include "music_track.h"
#include "sound_source.h"

namespace vistaloom {

// One of several songs, placed on the video's time line (in samples of the
// music format): it plays from `from` seconds into its file, its first
// sample at `at`, for `samples`; the crossfade into it lasts `fade_in`
// samples (0 for the first), the one out of it `fade_out` (0 for the last).
struct ChainedSong {
    std::string path;
    double from = 0;
    std::int64_t at = 0;
    std::int64_t samples = 0;
    std::int64_t fade_in = 0;
    std::int64_t fade_out = 0;
    friend bool operator==(const ChainedSong&, const ChainedSong&) = default;
};

// Several songs as one sound, each resampled to the music format as its own
// file is (whatever its rate and channels), one after another, each the
// next crossfaded into it at equal power (the sum of their powers stays
// one, so the join neither dips nor swells), and the whole faded in and out
// linearly as one track is (`fades`), its fade-out ending with the last
// song or at `total_samples`, the video's end. A song's file is opened when
// its time comes and closed after it; one that cannot be read is silent.
class SongChain final : public SoundSource {
public:
    SongChain(std::vector<ChainedSong> songs, MusicFades fades, std::int64_t total_samples);

    const std::string& name() const override { return songs_.front().path; }
    int read(std::uint8_t** planes, int max_samples) override;

private:
    double gain_at(const ChainedSong& song, std::int64_t sample) const;

    std::vector<ChainedSong> songs_;
    std::int64_t fade_in_;
    std::int64_t fade_out_;
    std::int64_t end_;
    std::int64_t emitted_ = 0;
    PlayingTracks playing_;
    std::array<std::vector<float>, MUSIC_CHANNELS> scratch_;
};

}  // namespace vistaloom
