// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>
#include <vector>

#include "spectral_flux.h"

namespace vistaloom {

// The song in blocks of about a quarter second, as its sections are told
// apart: the harmony (mean chroma) and how loud it is.
struct SongBlock {
    SpectralFlux::Chroma chroma{};
    float level = 0;
};

// Steps of the onset curves per block: 22 × 11.6 ms.
inline constexpr std::size_t BLOCK_STEPS = 22;
double block_seconds();

std::vector<SongBlock> song_blocks(const SpectralFlux& flux);

}  // namespace vistaloom
