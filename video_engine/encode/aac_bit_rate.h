// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>

namespace vistaloom {

// The bit rate of the AAC track, which a size cap leaves room for.
inline constexpr std::int64_t AAC_BIT_RATE = 192000;

}  // namespace vistaloom
