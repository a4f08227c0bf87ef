// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <pango/pango.h>

namespace vistaloom {

// Whether Japanese typesetting keeps `c` from opening a line: closing
// brackets and quotes, commas and full stops, ！ and ？, colons, middle dots,
// the prolonged sound mark ー, small kana, iteration marks and ellipses.
bool may_not_open_line(gunichar c);

// Mends the lines of `layout` (set with a width and PANGO_WRAP_WORD_CHAR)
// so that none opens with such a mark. Pango's own breaking keeps most of
// them off a line's start, but where a word is wider than the line it breaks
// between any two characters, marks included, and after a Latin letter it
// may break before small kana. Each offender is joined to the character
// before it (before the run of marks it ends, if any), which takes it along
// to the next line; where Pango finds no
// place to break before that character, a zero-width space (U+200B) is put
// there, so the layout's text may gain some. A join that would make a line
// wider than the layout is undone, so the text never overflows. A line the
// writer began with a line break is left as written. Only the first
// `max_lines` lines are mended: a join never takes a line away, so lines
// past those that will show need none.
void keep_marks_off_line_starts(PangoLayout* layout, int max_lines);

}  // namespace vistaloom
