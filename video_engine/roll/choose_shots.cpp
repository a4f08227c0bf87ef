// SPDX-License-Identifier: GPL-2.0-or-later
#include <vistaloom/camera_roll.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include <vistaloom/slideshow.h>

namespace vistaloom {

void choose_shots(CameraRoll& roll, int count) {
    std::vector<RollShot*> candidates;
    for (RollShot& shot : roll.shots) {
        shot.chosen = false;
        if (shot.reject == RejectReason::none) candidates.push_back(&shot);
    }
    const std::size_t wanted = static_cast<std::size_t>(std::max(count, 0));
    if (candidates.size() <= wanted) {
        for (RollShot* shot : candidates) shot->chosen = true;
        return;
    }
    if (wanted == 0) return;

    // The roll's time in as many equal spans as shots are wanted, and the
    // best of each span that has any...
    const std::int64_t first = candidates.front()->time, last = candidates.back()->time;
    const double span = std::max<double>(1, double(last - first) + 1) / double(wanted);
    std::vector<RollShot*> best_of_span(wanted, nullptr);
    for (RollShot* shot : candidates) {
        const auto at = std::min(wanted - 1, static_cast<std::size_t>(double(shot->time - first) / span));
        if (!best_of_span[at] || shot->score > best_of_span[at]->score) best_of_span[at] = shot;
    }
    std::vector<std::int64_t> chosen_times;
    for (RollShot* shot : best_of_span) {
        if (!shot) continue;
        shot->chosen = true;
        chosen_times.push_back(shot->time);
    }
    // ...then, for the spans without one, the shot farthest in time from
    // every chosen one (the better at equal distance), again and again.
    while (chosen_times.size() < wanted) {
        RollShot* farthest = nullptr;
        std::int64_t farthest_gap = -1;
        for (RollShot* shot : candidates) {
            if (shot->chosen) continue;
            std::int64_t gap = std::numeric_limits<std::int64_t>::max();
            for (const std::int64_t time : chosen_times) gap = std::min(gap, std::abs(shot->time - time));
            if (gap > farthest_gap || (gap == farthest_gap && shot->score > farthest->score)) {
                farthest = shot;
                farthest_gap = gap;
            }
        }
        farthest->chosen = true;
        chosen_times.push_back(farthest->time);
    }
}

int slides_for_length(double length, double seconds_per_slide) {
    if (!(seconds_per_slide > 0) || !(length > 0)) return 1;
    // A hair over the division, so 30 s of 3 s slides is 10, not 9.
    const double slides = std::floor(length / seconds_per_slide + 1e-9);
    return static_cast<int>(std::clamp(slides, 1.0, double(MAX_SLIDES)));
}

}  // namespace vistaloom
