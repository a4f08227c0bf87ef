// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <vistaloom/cards.h>
#include "arguments.h"

namespace vistaloom::cli {

// The cards render's options ask for: --title TEXT, --subtitle TEXT or
// auto (the photos' shooting days), --ending TEXT and --card-seconds N.
// Throws UsageError for words over MAX_CARD_CHARACTERS and for seconds
// that are not a number from 1 to 15.
Cards card_options(const ParsedArguments& parsed);

}  // namespace vistaloom::cli
