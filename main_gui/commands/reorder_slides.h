// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <optional>
#include <vector>

#include "commands/slideshow_command.h"

namespace vistaloom {

// The list in another order, the cover, captions and seconds going with
// their photos: "移動" (a row up or down, rows dragged to a place) or
// "撮影日時順に並べる". The rows that moved stay selected.
class ReorderSlides : public SlideshowCommand {
public:
    // `order`: the row that is to stand at each place (each row once);
    // `moved`: the rows (as they stand now) whose photos are to be selected.
    ReorderSlides(SlideshowDocument& document, const QString& name, std::vector<int> order,
                  std::vector<int> moved);

protected:
    void apply() override;
    void revert() override;
    std::vector<int> selected_when_applied(bool again) const override;
    std::vector<int> selected_when_reverted() const override;

private:
    std::vector<int> order_;
    std::vector<int> moved_;
};

// The order that puts `rows` (of a list of `count`) together, in their
// order, so that they stand before the row now at `before` (`count`: at the
// end). None when nothing would move.
std::optional<std::vector<int>> order_moving(int count, std::vector<int> rows, int before);

// The order of `count` rows that takes the row at `from` to stand at
// `to`, the rows between stepping aside; none when nothing would move.
std::optional<std::vector<int>> order_moving_one(int count, int from, int to);

// The rows whose place the order changes.
std::vector<int> rows_moved_by(const std::vector<int>& order);

}  // namespace vistaloom
