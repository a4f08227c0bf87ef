// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <algorithm>
#include <iterator>

namespace vistaloom {

// The images in the order the video shows them: the one at `cover_index`
// (0-based) first, the others in their own order. A cover index outside the
// list, or 0, leaves the order as it is. Works on any random-access list of
// paths (std::vector<std::string>, QStringList).
template <typename List>
List cover_first(List images, long long cover_index) {
    if (cover_index > 0 && cover_index < static_cast<long long>(std::size(images))) {
        const auto cover = images.begin() + cover_index;
        std::rotate(images.begin(), cover, std::next(cover));
    }
    return images;
}

}  // namespace vistaloom
