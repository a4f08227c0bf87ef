// SPDX-License-Identifier: GPL-2.0-or-later
#include "bilinear_rows.h"

#include "simd.h"

namespace vistaloom::bilinear {

VISTALOOM_CPU_CLONES
void mix_rows(const std::uint32_t* VISTALOOM_RESTRICT above, const std::uint32_t* VISTALOOM_RESTRICT below,
              std::uint32_t weight, int values, std::uint8_t* VISTALOOM_RESTRICT out) {
    const std::uint32_t keep = weight_one - weight;
    for (int i = 0; i < values; ++i)
        out[i] = static_cast<std::uint8_t>((above[i] * keep + below[i] * weight + rounding) >> (2 * weight_bits));
}

}  // namespace vistaloom::bilinear
