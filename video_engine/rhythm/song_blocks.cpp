// SPDX-License-Identifier: GPL-2.0-or-later
#include "song_blocks.h"

#include <algorithm>

#include "onset_curve.h"

namespace vistaloom {

// Averages the chroma and levels of SpectralFlux over runs of BLOCK_STEPS steps. A block lasts 22
// × 139 / 12000, about 0.255 s, so block i starts i times block_seconds() into the sound.
double block_seconds() { return static_cast<double>(BLOCK_STEPS * ONSET_STEP) / ONSET_RATE; }

std::vector<SongBlock> song_blocks(const SpectralFlux& flux) {
    const std::vector<SpectralFlux::Chroma>& chroma = flux.chroma();
    const std::vector<float>& levels = flux.levels();
    const std::size_t steps = std::min(chroma.size(), levels.size());
    std::vector<SongBlock> blocks;
    // Only full blocks are made: 50 steps give two, and the last six are dropped.
    for (std::size_t from = 0; from + BLOCK_STEPS <= steps; from += BLOCK_STEPS) {
        SongBlock block;
        for (std::size_t k = from; k < from + BLOCK_STEPS; ++k) {
            for (std::size_t c = 0; c < block.chroma.size(); ++c) block.chroma[c] += chroma[k][c];
            block.level += levels[k];
        }
        for (float& share : block.chroma) share /= static_cast<float>(BLOCK_STEPS);
        block.level /= static_cast<float>(BLOCK_STEPS);
        blocks.push_back(block);
    }
    return blocks;
}

}  // namespace vistaloom
