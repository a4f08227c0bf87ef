// SPDX-License-Identifier: GPL-2.0-or-later
#include "bar_finder.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "onset_curve.h"

namespace vistaloom {
namespace {

// A bar is looked for in at least this many whole bars.
constexpr std::size_t MIN_BARS = 8;
// How much more often than chance a bar's first beat must lead it.
constexpr double MIN_LEAD = 0.4;
// A bar twice as long contains two of the shorter, each with a first beat
// that leads half of it: it is taken while it leads nearly as often.
constexpr double LONGER_BAR_SHARE = 0.6;
// The bars looked for, shortest first in each chain of doublings: bars of
// 2, 4 or 8 beats (the eighths of a 4/4 bar) and of 3 or 6.
constexpr int DUPLE[] = {2, 4, 8};
constexpr int TRIPLE[] = {3, 6};

// A bar's first beat leads it when the harmony changes on it more than on
// any other of its beats, and by at least this much (of the 2 between
// chords without a pitch class in common). Measured: clicks, the same sound
// on every beat, differ by up to 0.05; the chord changes of the guitars and
// the pop mix made in the tests are still told at 0.1.
constexpr double MIN_CHORD_CHANGE = 0.07;

// Changing the bar's phase (a beat the tracker added or lost, a pause)
// costs as much as this many bars led on the other phase.
constexpr double PHASE_CHANGE_COST = 2.0;

// The mean chroma of the steps [from, to).
SpectralFlux::Chroma mean_chroma(const std::vector<SpectralFlux::Chroma>& chroma, std::ptrdiff_t from,
                                 std::ptrdiff_t to) {
    SpectralFlux::Chroma mean{};
    const auto size = static_cast<std::ptrdiff_t>(chroma.size());
    from = std::clamp<std::ptrdiff_t>(from, 0, size);
    to = std::clamp<std::ptrdiff_t>(to, from, size);
    for (std::ptrdiff_t k = from; k < to; ++k) {
        for (std::size_t c = 0; c < mean.size(); ++c) mean[c] += chroma[static_cast<std::size_t>(k)][c];
    }
    if (to > from)
        for (float& value : mean) value /= static_cast<float>(to - from);
    return mean;
}

// Per beat: how much the harmony changes on it, from the `span` beats before
// to the `span` after (half a bar: the notes within a bar change too). 0
// where those beats run out, and for a beat on no onset (one in a rest, or
// in the silence before the music, where the change from nothing says
// nothing of the bar).
std::vector<double> harmony_changes(const std::vector<TrackedBeat>& beats,
                                    const std::vector<SpectralFlux::Chroma>& chroma, std::size_t span) {
    const std::size_t n = beats.size();
    std::vector<double> changes(n, 0.0);
    for (std::size_t k = span; k + span < n; ++k) {
        if (!beats[k].on_onset) continue;
        const std::ptrdiff_t at = onset_step_of(beats[k].seconds);
        const SpectralFlux::Chroma before = mean_chroma(chroma, onset_step_of(beats[k - span].seconds), at);
        const SpectralFlux::Chroma after = mean_chroma(chroma, at, onset_step_of(beats[k + span].seconds));
        for (std::size_t c = 0; c < before.size(); ++c) changes[k] += std::abs(before[c] - after[c]);
    }
    return changes;
}

// What tells bars of `bar` beats: the change from beat to beat, and for
// longer bars from half a bar to the next too.
std::vector<double> bar_changes(const std::vector<TrackedBeat>& beats, const SpectralFlux& flux,
                                std::size_t bar) {
    const std::vector<SpectralFlux::Chroma>& chroma = flux.chroma();
    std::vector<double> changes = harmony_changes(beats, chroma, 1);
    if (bar >= 4) {
        const std::vector<double> wider = harmony_changes(beats, chroma, bar / 2);
        for (std::size_t k = 0; k < changes.size(); ++k) changes[k] = wider[k] > 0 ? changes[k] + wider[k] : 0;
    }
    return changes;
}

// Whether beat `first` changes most of the `bar` beats from it on.
bool leads(const std::vector<double>& changes, std::size_t first, std::size_t bar) {
    if (first + bar > changes.size()) return false;
    const auto from = changes.begin() + static_cast<std::ptrdiff_t>(first);
    const auto to = from + static_cast<std::ptrdiff_t>(bar);
    if (*from < MIN_CHORD_CHANGE) return false;
    return std::all_of(from + 1, to, [&](double other) { return other < *from; });
}

// The first beats of the bars: the phase followed through the music
// (Viterbi over the phase of each block of `bar` beats), so that a beat
// added or lost on a pause shifts the bars after it, not all of them.
std::vector<std::size_t> downbeats_of(const std::vector<double>& changes, std::size_t bar) {
    const std::size_t blocks = changes.size() / bar + 1;
    std::vector<std::vector<double>> score(blocks, std::vector<double>(bar, 0.0));
    std::vector<std::vector<std::size_t>> from(blocks, std::vector<std::size_t>(bar, 0));
    for (std::size_t j = 0; j < blocks; ++j) {
        for (std::size_t p = 0; p < bar; ++p) {
            const double here = leads(changes, j * bar + p, bar) ? 1.0 : 0.0;
            if (j == 0) {
                score[j][p] = here;
                continue;
            }
            std::size_t best = p;
            for (std::size_t q = 0; q < bar; ++q) {
                const double cost = q == p ? 0 : PHASE_CHANGE_COST;
                if (score[j - 1][q] - cost > score[j - 1][best] - (best == p ? 0 : PHASE_CHANGE_COST)) best = q;
            }
            score[j][p] = here + score[j - 1][best] - (best == p ? 0 : PHASE_CHANGE_COST);
            from[j][p] = best;
        }
    }
    std::size_t p = static_cast<std::size_t>(
        std::max_element(score.back().begin(), score.back().end()) - score.back().begin());
    std::vector<std::size_t> downbeats;
    for (std::size_t j = blocks; j-- > 0;) {
        if (j * bar + p < changes.size()) downbeats.push_back(j * bar + p);
        p = from[j][p];
    }
    std::reverse(downbeats.begin(), downbeats.end());
    // A phase change can bring two first beats closer than a bar.
    std::vector<std::size_t> kept;
    for (const std::size_t k : downbeats) {
        if (kept.empty() || k >= kept.back() + bar / 2 + 1) kept.push_back(k);
    }
    return kept;
}

struct Meter {
    int beats_per_bar = 0;
    std::size_t phase = 0;
    // How much more often than chance the bar's first beat changes most
    // of the bar's beats: 0 at chance, 1 in every bar.
    double lead = 0;
};

// The phase of bars of `length` beats whose first beat most often changes
// the harmony most in its bar; none with fewer than MIN_BARS bars.
std::optional<Meter> best_phase(const std::vector<TrackedBeat>& beats, const SpectralFlux& flux, int length) {
    const auto bar = static_cast<std::size_t>(length);
    const std::vector<double> changes = bar_changes(beats, flux, bar);
    std::optional<Meter> best;
    for (std::size_t phase = 0; phase < bar; ++phase) {
        std::size_t bars = 0, led = 0;
        for (std::size_t first = phase; first + bar <= changes.size(); first += bar) {
            const auto from = changes.begin() + static_cast<std::ptrdiff_t>(first);
            if (*std::max_element(from, from + length) <= 0) continue;  // no change to tell (the ends, rests)
            ++bars;
            if (leads(changes, first, bar)) ++led;
        }
        if (bars < MIN_BARS) continue;
        const double chance = 1.0 / length;
        const double lead = (static_cast<double>(led) / static_cast<double>(bars) - chance) / (1 - chance);
        if (!best || lead > best->lead) best = Meter{length, phase, lead};
    }
    return best;
}

// Along a chain of doublings, the longest bar that still leads nearly as
// often as the best before it (a bar of four taken for two is still on the
// bar; one of two taken for four is wrong every other time); and the best lead of the chain, which tells
// the chains apart.
struct ChainChoice {
    std::optional<Meter> meter;
    double best_lead = 0;
};

ChainChoice choose_in_chain(const std::vector<TrackedBeat>& beats, const SpectralFlux& flux,
                            std::span<const int> lengths) {
    ChainChoice choice;
    for (const int length : lengths) {
        const std::optional<Meter> candidate = best_phase(beats, flux, length);
        if (!candidate) break;
        choice.best_lead = std::max(choice.best_lead, candidate->lead);
        if (!choice.meter || candidate->lead >= LONGER_BAR_SHARE * choice.best_lead) choice.meter = candidate;
    }
    return choice;
}

}  // namespace

void find_bars(TrackedBeats& tracked, const SpectralFlux& flux) {
    tracked.beats_per_bar = 0;
    for (TrackedBeat& beat : tracked.beats) beat.downbeat = false;
    if (!tracked.pulse) return;
    const ChainChoice duple = choose_in_chain(tracked.beats, flux, DUPLE);
    const ChainChoice triple = choose_in_chain(tracked.beats, flux, TRIPLE);
    const ChainChoice& chosen = triple.best_lead > duple.best_lead ? triple : duple;
    if (!chosen.meter || chosen.meter->lead < MIN_LEAD) return;
    const Meter& meter = *chosen.meter;
    tracked.beats_per_bar = meter.beats_per_bar;
    const auto bar = static_cast<std::size_t>(meter.beats_per_bar);
    for (const std::size_t k : downbeats_of(bar_changes(tracked.beats, flux, bar), bar)) {
        tracked.beats[k].downbeat = true;
    }
}

}  // namespace vistaloom
