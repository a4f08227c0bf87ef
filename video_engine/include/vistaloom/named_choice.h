// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace vistaloom {

// The choice of `all` named exactly as its name_of gives it; none for any
// other text. Where a word comes from a user or a file, only these names
// are taken: the lenient parse_* of modes.h take anything, which would hide
// a typing mistake.
template <typename Choice, std::size_t N>
constexpr std::optional<Choice> parse_named_choice(std::string_view name, const std::array<Choice, N>& all) {
    for (const Choice choice : all) {
        if (name_of(choice) == name) return choice;
    }
    return std::nullopt;
}

}  // namespace vistaloom
