// SPDX-License-Identifier: GPL-2.0-or-later
#include "best_part.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numeric>
#include <optional>
#include <vector>

namespace vistaloom {
namespace {

// A repeat is the same harmony over this long (so that one chord that
// comes back is no repeat), at least this far from itself.
constexpr double MATCH_SECONDS = 4.0;
constexpr double MIN_LAG_SECONDS = 8.0;
// A section: a run of blocks this long at least, each both repeated and
// loud, scored by the product of the two.
constexpr double MIN_SECTION_SECONDS = 4.0;
// The threshold of a section's blocks, between the median block and the
// loud repeated ones.
constexpr double THRESHOLD_SHARE = 0.5;
// Sections whose score comes this near the best count as good as it.
constexpr double NEAR_BEST = 0.9;
constexpr double SMOOTHING_SECONDS = 2.0;
// How far a start may move to a downbeat or beat.
constexpr double SNAP_SECONDS = 1.0;

using Harmony = SpectralFlux::Chroma;

double cosine(const Harmony& a, const Harmony& b) {
    double dot = 0, aa = 0, bb = 0;
    for (std::size_t c = 0; c < a.size(); ++c) {
        dot += a[c] * b[c];
        aa += a[c] * a[c];
        bb += b[c] * b[c];
    }
    return aa > 0 && bb > 0 ? dot / std::sqrt(aa * bb) : 0;
}

// Each block's chroma less the song's mean: what sets its harmony apart,
// for every note of the key sounds all through the song.
std::vector<Harmony> harmonies(const std::vector<SongBlock>& blocks) {
    Harmony mean{};
    for (const SongBlock& block : blocks)
        for (std::size_t c = 0; c < mean.size(); ++c) mean[c] += block.chroma[c];
    for (float& value : mean) value /= static_cast<float>(blocks.size());
    std::vector<Harmony> centred;
    for (const SongBlock& block : blocks) {
        Harmony harmony{};
        for (std::size_t c = 0; c < harmony.size(); ++c) harmony[c] = block.chroma[c] - mean[c];
        centred.push_back(harmony);
    }
    return centred;
}

// Per block, how well the MATCH_SECONDS from it on match the same length
// somewhere else in the song, at its best lag: up to 1.
std::vector<double> repetition(const std::vector<SongBlock>& song) {
    const std::vector<Harmony> blocks = harmonies(song);
    const std::size_t n = blocks.size();
    const auto match = static_cast<std::size_t>(std::lround(MATCH_SECONDS / block_seconds()));
    const auto min_lag = static_cast<std::size_t>(std::lround(MIN_LAG_SECONDS / block_seconds()));
    std::vector<double> best(n, 0.0);
    std::vector<double> along(n + 1);
    for (std::size_t lag = min_lag; lag < n; ++lag) {
        // Prefix sums of the similarity along the diagonal at this lag.
        along[0] = 0;
        for (std::size_t i = 0; i + lag < n; ++i) along[i + 1] = along[i] + cosine(blocks[i], blocks[i + lag]);
        for (std::size_t i = 0; i + lag + match <= n; ++i) {
            const double mean = (along[i + match] - along[i]) / static_cast<double>(match);
            best[i] = std::max(best[i], mean);            // block i comes back later
            best[i + lag] = std::max(best[i + lag], mean);  // block i + lag was heard before
        }
    }
    return best;
}

double quantile(std::vector<double> values, double share) {
    const auto at = values.begin() + static_cast<std::ptrdiff_t>(share * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), at, values.end());
    return *at;
}

// The beat nearest `seconds` within SNAP_SECONDS and no later than
// `latest`, downbeats first; else `seconds` itself.
double snapped(const TrackedBeats& tracked, double seconds, double latest) {
    for (const bool downbeats_only : {true, false}) {
        std::optional<double> best;
        for (const TrackedBeat& beat : tracked.beats) {
            if ((downbeats_only && !beat.downbeat) || beat.seconds > latest) continue;
            if (std::abs(beat.seconds - seconds) > SNAP_SECONDS) continue;
            if (!best || std::abs(beat.seconds - seconds) < std::abs(*best - seconds)) best = beat.seconds;
        }
        if (best) return *best;
    }
    return seconds;
}

}  // namespace

double best_part_start(const MusicRhythm& song, double video_seconds) {
    const std::vector<SongBlock>& blocks = song.blocks;
    const double latest = song.seconds - video_seconds;
    if (blocks.empty() || latest <= 0) return 0;
    const std::vector<double> repeated = repetition(blocks);
    float loudest = 0;
    for (const SongBlock& block : blocks) loudest = std::max(loudest, block.level);
    if (!(loudest > 0)) return 0;
    // Repeated and loud, over about a bar around each block (the drums and
    // the notes' attacks make single blocks uneven).
    std::vector<double> single(blocks.size());
    for (std::size_t i = 0; i < blocks.size(); ++i)
        single[i] = std::max(0.0, repeated[i]) * blocks[i].level / loudest;
    const auto reach = static_cast<std::ptrdiff_t>(std::lround(SMOOTHING_SECONDS / 2 / block_seconds()));
    std::vector<double> score(blocks.size());
    for (std::ptrdiff_t i = 0; i < static_cast<std::ptrdiff_t>(blocks.size()); ++i) {
        const std::ptrdiff_t from = std::max<std::ptrdiff_t>(0, i - reach);
        const std::ptrdiff_t to = std::min<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(blocks.size()), i + reach + 1);
        score[static_cast<std::size_t>(i)] =
            std::accumulate(single.begin() + from, single.begin() + to, 0.0) / static_cast<double>(to - from);
    }
    // Half way from the median to the level of the song's loud repeated
    // parts (its 90th percentile), so that the run of a section starts where
    // its smoothed score is half way up: at the section's start.
    const double median = quantile(score, 0.5);
    const double top = quantile(score, 0.9);
    if (!(top > median)) return 0;
    const double threshold = median + THRESHOLD_SHARE * (top - median);

    // The runs of blocks over the threshold, long enough, that start early
    // enough; each scored by its mean.
    const auto shortest = static_cast<std::size_t>(std::lround(MIN_SECTION_SECONDS / block_seconds()));
    struct Section {
        std::size_t first;
        double mean;
    };
    std::vector<Section> sections;
    for (std::size_t i = 0; i < score.size();) {
        if (score[i] < threshold) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < score.size() && score[end] >= threshold) ++end;
        if (end - i >= shortest && static_cast<double>(i) * block_seconds() <= latest) {
            const double sum = std::accumulate(score.begin() + static_cast<std::ptrdiff_t>(i),
                                               score.begin() + static_cast<std::ptrdiff_t>(end), 0.0);
            sections.push_back({i, sum / static_cast<double>(end - i)});
        }
        i = end;
    }
    if (sections.empty()) return 0;
    double best_mean = 0;
    for (const Section& section : sections) best_mean = std::max(best_mean, section.mean);
    for (const Section& section : sections) {
        if (section.mean >= NEAR_BEST * best_mean) {
            return snapped(song.beats, static_cast<double>(section.first) * block_seconds(), latest);
        }
    }
    return 0;
}

}  // namespace vistaloom
