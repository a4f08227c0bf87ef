// SPDX-License-Identifier: GPL-2.0-or-later
#include "commands/reorder_slides.h"

#include <algorithm>
#include <numeric>

#include "document/slideshow_document.h"

namespace vistaloom {
namespace {

std::vector<int> inverse(const std::vector<int>& order) {
    std::vector<int> inverted(order.size());
    for (std::size_t row = 0; row < order.size(); ++row)
        inverted[static_cast<std::size_t>(order[row])] = static_cast<int>(row);
    return inverted;
}

}  // namespace

ReorderSlides::ReorderSlides(SlideshowDocument& document, const QString& name, std::vector<int> order,
                             std::vector<int> moved)
    : SlideshowCommand(document, name), order_(std::move(order)), moved_(std::move(moved)) {}

void ReorderSlides::apply() { document().reorder(order_); }

void ReorderSlides::revert() { document().reorder(inverse(order_)); }

std::vector<int> ReorderSlides::selected_when_applied(bool) const {
    const std::vector<int> new_rows = inverse(order_);
    std::vector<int> rows;
    for (const int row : moved_) rows.push_back(new_rows[static_cast<std::size_t>(row)]);
    std::sort(rows.begin(), rows.end());
    return rows;
}

std::vector<int> ReorderSlides::selected_when_reverted() const {
    std::vector<int> rows = moved_;
    std::sort(rows.begin(), rows.end());
    return rows;
}

std::optional<std::vector<int>> order_moving(int count, std::vector<int> rows, int before) {
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    std::erase_if(rows, [&](int row) { return row < 0 || row >= count; });
    before = std::clamp(before, 0, count);
    std::vector<int> order;
    order.reserve(static_cast<std::size_t>(count));
    const auto moving = [&](int row) { return std::binary_search(rows.begin(), rows.end(), row); };
    for (int row = 0; row <= count; ++row) {
        if (row == before) order.insert(order.end(), rows.begin(), rows.end());
        if (row < count && !moving(row)) order.push_back(row);
    }
    std::vector<int> same(static_cast<std::size_t>(count));
    std::iota(same.begin(), same.end(), 0);
    if (rows.empty() || order == same) return std::nullopt;
    return order;
}

std::optional<std::vector<int>> order_moving_one(int count, int from, int to) {
    if (from < 0 || from >= count || to < 0 || to >= count || from == to) return std::nullopt;
    return order_moving(count, {from}, to > from ? to + 1 : to);
}

std::vector<int> rows_moved_by(const std::vector<int>& order) {
    std::vector<int> rows;
    for (std::size_t row = 0; row < order.size(); ++row)
        if (order[row] != static_cast<int>(row)) rows.push_back(order[row]);
    std::sort(rows.begin(), rows.end());
    return rows;
}

}  // namespace vistaloom
