// SPDX-License-Identifier: GPL-2.0-or-later
#include "caption_style_options.h"

#include <string>

namespace vistaloom::cli {

std::vector<OptionSpec> with_caption_style_options(std::initializer_list<OptionSpec> options) {
    std::vector<OptionSpec> all(options);
    for (const char* option :
         {"--caption-position", "--caption-size", "--caption-look", "--caption-font", "--caption-direction"}) {
        all.push_back({option});
    }
    return all;
}

CaptionStyle caption_style_options(const ParsedArguments& parsed, CaptionStyle style) {
    style.position = parsed.named_choice("--caption-position", ALL_CAPTION_POSITIONS, style.position);
    style.size = parsed.named_choice("--caption-size", ALL_CAPTION_SIZES, style.size);
    style.look = parsed.named_choice("--caption-look", ALL_CAPTION_LOOKS, style.look);
    style.font = parsed.named_choice("--caption-font", ALL_CAPTION_FONTS, style.font);
    style.direction = parsed.named_choice("--caption-direction", ALL_CAPTION_DIRECTIONS, style.direction);
    return style;
}

}  // namespace vistaloom::cli
