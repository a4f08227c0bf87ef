// SPDX-License-Identifier: GPL-2.0-or-later
#include "card_options.h"

#include <string>

#include <vistaloom/caption_text.h>
#include <vistaloom/project_file.h>

namespace vistaloom::cli {
namespace {

std::string card_words(const ParsedArguments& parsed, const std::string& option) {
    std::string words = parsed.value(option).value_or("");
    if (card_text_too_long(words)) {
        throw UsageError(option + " takes at most " + std::to_string(MAX_CARD_CHARACTERS) + " characters, not " +
                         std::to_string(caption_length(words)));
    }
    return words;
}

}  // namespace

Cards card_options(const ParsedArguments& parsed) {
    Cards cards;
    cards.title = card_words(parsed, "--title");
    cards.subtitle_from_dates = parsed.value("--subtitle") == "auto";
    if (!cards.subtitle_from_dates) cards.subtitle = card_words(parsed, "--subtitle");
    cards.ending = card_words(parsed, "--ending");
    if (const std::optional<std::string> seconds = parsed.value("--card-seconds")) {
        const std::optional<double> value = parse_card_seconds(*seconds);
        if (!value) throw UsageError("--card-seconds must be a number from 1 to 15, not \"" + *seconds + "\"");
        cards.seconds = *value;
    }
    return cards;
}

}  // namespace vistaloom::cli
