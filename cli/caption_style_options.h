// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <initializer_list>
#include <vector>

#include <vistaloom/caption_style.h>
#include "arguments.h"

namespace vistaloom::cli {

// A command's options with those that choose how captions look, which
// still and render take: --caption-position bottom|middle|top,
// --caption-size small|medium|large, --caption-look shadow|outline|band,
// --caption-font gothic|mincho and --caption-direction horizontal|vertical.
std::vector<OptionSpec> with_caption_style_options(std::initializer_list<OptionSpec> options);

// `style` with each choice the command line gives in its place. Throws
// UsageError for a name the option does not take, listing those it does.
CaptionStyle caption_style_options(const ParsedArguments& parsed, CaptionStyle style);

}  // namespace vistaloom::cli
