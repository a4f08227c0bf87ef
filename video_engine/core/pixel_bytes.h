// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>

namespace vistaloom {

// The bytes of the pixel buffers allocate_pixels has handed out and that
// are not yet freed (those kept for reuse count as freed), and the most
// there have been since the last reset_peak_pixel_bytes(): what a step's
// pictures really hold, against what the memory budget counts for it.
std::uint64_t pixel_bytes_in_use();
std::uint64_t peak_pixel_bytes();
// Starts the peak again from the bytes in use now.
void reset_peak_pixel_bytes();

}  // namespace vistaloom
