// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <array>
#include <string_view>

#include <vistaloom/destination.h>

namespace vistaloom {

// data/destinations.tsv as it was when the program was built.
extern const std::string_view DESTINATION_TABLE_TEXT;

// Every destination's limits, in the order of ALL_DESTINATIONS.
using DestinationTable = std::array<DestinationLimits, ALL_DESTINATIONS.size()>;

// Reads a table in the form of data/destinations.tsv: "#" lines are
// comments, then a header line, then one tab-separated row for each
// destination, each exactly once. Throws EngineError (internal), naming the
// line, for any other text.
DestinationTable parse_destination_table(std::string_view text);

}  // namespace vistaloom
