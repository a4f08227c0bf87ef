// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string_view>

#include <pango/pango.h>

namespace vistaloom {

// Whether a wrapped line may well start at byte `at` of `text` (valid
// UTF-8): between two phrases (文節) as a reader parts them, judged by the
// characters on either side, since no dictionary is at hand:
//   - after punctuation or a closing bracket (、。！？」), or a space;
//   - before an opening bracket (「（);
//   - where a run of hiragana ends and kanji or katakana follow
//     (三条大橋から｜眺めた), the common end of a phrase's particles and
//     endings;
//   - after a particle (が, を, から, まで, ...) that follows kanji or
//     katakana and is followed by more hiragana (景色が｜とても).
// Never before a character that may not open a line (line_start_rules.h).
bool is_phrase_break(std::string_view text, std::size_t at);

// Moves the breaks of `layout` (set with a width and PANGO_WRAP_WORD_CHAR)
// that fall inside a phrase back to the nearest phrase break on their
// line, where one keeps at least half the line's characters there: a
// line then ends with its phrase (「三条大橋から／眺めた景色」, not
// 「三条大橋か／ら眺めた景色」). A break is moved by keeping Pango from
// breaking between the phrase break and it, and only where the text then
// still takes at most `max_lines` lines, none wider than the layout; else
// Pango's own break stands. Lines the writer began with a line break, and
// text that fits on one line, are left as they are. Only the first
// `max_lines` lines are looked at.
void prefer_phrase_breaks(PangoLayout* layout, int max_lines);

}  // namespace vistaloom
