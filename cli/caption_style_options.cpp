// SPDX-License-Identifier: GPL-2.0-or-later
#include "caption_style_options.h"

#include <string>

namespace vistaloom::cli {
namespace {

// The option's choice into `field`, when given.
template <typename Choice, std::size_t N>
void read_choice(const ParsedArguments& parsed, const std::string& option, const std::array<Choice, N>& all,
                 Choice& field) {
    const std::optional<std::string> given = parsed.value(option);
    if (!given) return;
    if (const std::optional<Choice> choice = parse_named_choice(*given, all)) {
        field = *choice;
        return;
    }
    std::string names;
    for (const Choice choice : all) names += (names.empty() ? "" : " or ") + std::string(name_of(choice));
    throw UsageError(option + " must be " + names + ", not \"" + *given + "\"");
}

}  // namespace

std::vector<OptionSpec> with_caption_style_options(std::initializer_list<OptionSpec> options) {
    std::vector<OptionSpec> all(options);
    for (const char* option :
         {"--caption-position", "--caption-size", "--caption-look", "--caption-font", "--caption-direction"}) {
        all.push_back({option});
    }
    return all;
}

CaptionStyle caption_style_options(const ParsedArguments& parsed, CaptionStyle style) {
    read_choice(parsed, "--caption-position", ALL_CAPTION_POSITIONS, style.position);
    read_choice(parsed, "--caption-size", ALL_CAPTION_SIZES, style.size);
    read_choice(parsed, "--caption-look", ALL_CAPTION_LOOKS, style.look);
    read_choice(parsed, "--caption-font", ALL_CAPTION_FONTS, style.font);
    read_choice(parsed, "--caption-direction", ALL_CAPTION_DIRECTIONS, style.direction);
    return style;
}

}  // namespace vistaloom::cli
