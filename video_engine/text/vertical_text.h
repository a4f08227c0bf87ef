// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "pango_ptr.h"

namespace vistaloom {

// `text` (valid UTF-8) as vertical text sets it: every number of one or
// two ASCII digits that stands apart from other ASCII letters and digits
// made of full-width digits (８月３日, ２１時), which stand upright, as
// Japanese typesetting stands a short number upright in a column (longer
// numbers and Latin words lie on their side); and the ellipses made their
// vertical forms (︙ ︰), which the font gives for … and ‥ only where no
// Latin text comes before them.
std::string vertical_forms(std::string_view text);

// The ellipsis a cut vertical text ends in.
inline constexpr const char* VERTICAL_ELLIPSIS = "︙";

// Whether vertical text lays `c` on its side, turned clockwise: Latin,
// Greek and Cyrillic letters, ASCII digits and punctuation, the general
// punctuation that goes with them (dashes, quotes) and the wave dashes.
// Everything else stands upright: kana, kanji, full-width forms, emoji,
// and Japanese punctuation, brackets and ー in the font's vertical forms
// (which Pango takes for upright text: 、。 at the top right of their
// place, brackets and ー turned with the line).
bool lies_on_its_side(gunichar c);

// The attributes that set `text` (valid UTF-8) vertically in a layout of
// the East gravity with the strong hint, whose characters all stand
// upright: the runs that lie on their side turned back to the South
// gravity.
PangoPtr<PangoAttrList> vertical_attributes(std::string_view text);

}  // namespace vistaloom
