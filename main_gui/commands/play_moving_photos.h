// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <vector>

namespace vistaloom {

class PhotoStatuses;
class SlideshowDocument;

// "動く写真を再生" for the moving photos among `rows` (the row's menu and the
// inspector's switch): whether their video plays, as one step; the other
// rows are left as they are, and nothing changing makes no step.
void play_moving_photos(SlideshowDocument& document, const PhotoStatuses& statuses, const std::vector<int>& rows,
                        bool play);

}  // namespace vistaloom
