// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "cards.h"
#include "slideshow.h"

namespace vistaloom {

// Caption text as it may be set: always valid UTF-8 (every byte that is not
// part of a well-formed character becomes U+FFFD, as do surrogates and
// noncharacters), every line break (CR LF, CR, NEL, U+2028, U+2029) made a
// plain LF, every other control character dropped, and spaces and line
// breaks at either end trimmed.
std::string clean_caption(std::string_view text);

// Whether `text` is well-formed UTF-8 (no stray or missing continuation
// byte, overlong form, surrogate or code point beyond U+10FFFF).
bool is_utf8(std::string_view text);

// The number of Unicode characters in `text` once cleaned.
std::size_t caption_length(std::string_view text);

// Whether `text`, once cleaned, holds more than MAX_CAPTION_CHARACTERS.
bool caption_too_long(std::string_view text);

// Whether a card's title, subtitle or ending, once cleaned, holds more than
// MAX_CARD_CHARACTERS.
bool card_text_too_long(std::string_view text);

}  // namespace vistaloom
