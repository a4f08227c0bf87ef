// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

namespace vistaloom {

// The parts of a tall picture that an app showing it full screen covers
// with its own buttons and texts, in pixels from each edge of a 1080 × 1920
// frame (scaled for a 9:16 canvas of another size). Words on the pictures
// keep inside what is left, the free area (text_area.h). The defaults are
// the parts that any of the short-video apps covers, the free area of the
// standard file: x 120–960, y 270–1250.
struct CoveredMargins {
    int top = 270;
    int bottom = 670;
    int left = 120;
    int right = 120;
    friend bool operator==(const CoveredMargins&, const CoveredMargins&) = default;
};

}  // namespace vistaloom
