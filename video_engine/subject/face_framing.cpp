// SPDX-License-Identifier: GPL-2.0-or-later
#include "face_framing.h"

#include <algorithm>
#include <tuple>

namespace vistaloom {
namespace {

double start_on(const Box& box, Axis axis) { return axis == Axis::horizontal ? box.x : box.y; }
double end_on(const Box& box, Axis axis) {
    return axis == Axis::horizontal ? box.right() : box.bottom();
}
double area(const Box& box) { return box.width * box.height; }

}  // namespace

Box with_headroom(const Box& face) {
    const double above = face.height / 4;
    const double below = face.height / 6;
    const double side = face.width / 10;
    return {face.x - side, face.y - above, face.width + 2 * side, face.height + above + below};
}

Box union_of(std::span<const Box> boxes) {
    double left = boxes.front().x, top = boxes.front().y;
    double right = boxes.front().right(), bottom = boxes.front().bottom();
    for (const Box& box : boxes) {
        left = std::min(left, box.x);
        top = std::min(top, box.y);
        right = std::max(right, box.right());
        bottom = std::max(bottom, box.bottom());
    }
    return {left, top, right - left, bottom - top};
}

std::vector<Box> boxes_to_keep(std::span<const Box> boxes, Axis axis, double extent) {
    if (boxes.empty()) return {};
    std::vector<Box> sorted(boxes.begin(), boxes.end());
    std::ranges::sort(sorted, {}, [&](const Box& box) { return start_on(box, axis); });
    const Box all = union_of(sorted);
    if (end_on(all, axis) - start_on(all, axis) <= extent) return sorted;

    // Every cluster that fits starts with some box: from each, take the
    // boxes that fit in a window beginning there.
    std::vector<Box> best;
    std::tuple<std::size_t, double> best_rank{0, 0.0};
    for (std::size_t first = 0; first < sorted.size(); ++first) {
        const double window_end = start_on(sorted[first], axis) + extent;
        std::vector<Box> cluster;
        double cluster_area = 0;
        for (std::size_t i = first; i < sorted.size(); ++i) {
            if (end_on(sorted[i], axis) > window_end) continue;
            cluster.push_back(sorted[i]);
            cluster_area += area(sorted[i]);
        }
        const std::tuple<std::size_t, double> rank{cluster.size(), cluster_area};
        if (rank > best_rank) {
            best_rank = rank;
            best = std::move(cluster);
        }
    }
    if (best.empty()) {
        best.push_back(*std::ranges::max_element(sorted, {}, area));
    }
    return best;
}

double window_start(double from, double to, double extent, double length) {
    const double centred = (from + to) / 2 - extent / 2;
    return std::clamp(centred, 0.0, std::max(0.0, length - extent));
}

}  // namespace vistaloom
