// SPDX-License-Identifier: GPL-2.0-or-later
#include "document/shooting_order.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

#include <vistaloom/camera_roll.h>

namespace vistaloom {

// Reads every path's shot time once, then sorts the row numbers by those times, leaving the paths
// themselves where they are.
std::vector<int> shooting_order(const QStringList& paths) {
    std::vector<std::int64_t> times;
    for (const QString& path : paths) times.push_back(read_shot_time(path.toStdString()));
    std::vector<int> order(static_cast<std::size_t>(paths.size()));
    std::iota(order.begin(), order.end(), 0);
    // Times 30, 10, 20 give 1, 2, 0: each place holds the old row.
    std::ranges::stable_sort(order, {}, [&](int row) { return times[static_cast<std::size_t>(row)]; });
    return order;
}

}  // namespace vistaloom
