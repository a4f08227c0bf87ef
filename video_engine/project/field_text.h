// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace vistaloom {

// Words as a project's line holds them, a caption's field or a card's
// setting: each line break written as "\n" (backslash, n), a tab (which
// would end a slide's field) as a space, a carriage return left out.
std::string field_text(std::string_view words);

// Words read back from a line: each "\n" made a line break.
std::string words_of_field(std::string_view field);

}  // namespace vistaloom
