// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <vector>

#include <vistaloom/box.h>
#include <vistaloom/rgb_image.h>

namespace vistaloom {

// The frontal faces in `image`, as boxes in its pixels (the box of dlib's
// HOG detector: brows to chin, ear to ear), clipped to the image. Finds
// faces down to kSmallestFace of the image's long side (in an image under
// 700 pixels long, down to about 18 pixels); those under twice that are
// looked for only when no larger face shows, and only faces turned to the
// camera. The detector's own failure (memory) finds no faces: the caller
// then frames the image as if it showed none. Any thread; each thread keeps
// its own detector.
std::vector<Box> detect_faces(ImageView image);

// The frontal faces `image` shows at its own size, in one pass: faces from
// about 70 pixels across, as a quick look at a reduced picture tells
// whether faces show large in it. Fails as detect_faces does, finding none.
std::vector<Box> detect_large_faces(ImageView image);

// The smallest face found, as a share of the image's long side.
inline constexpr double kSmallestFace = 0.025;

}  // namespace vistaloom
