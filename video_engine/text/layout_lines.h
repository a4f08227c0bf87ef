// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <pango/pango.h>

#include "pango_ptr.h"

namespace vistaloom {

// What the mending of a layout's line breaks (the phrase breaks, the
// line-start rules) reads of it and keeps.

// The logical width of the layout's widest line, in Pango units.
int widest_line(PangoLayout* layout);

// A copy of the layout's attributes, to add joins to; empty where it has none.
PangoPtr<PangoAttrList> copy_attributes(PangoLayout* layout);

// `joins` and one more: no break between the bytes `start` and `end` (Pango
// breaks neither after `start` nor before `end` within them).
PangoPtr<PangoAttrList> with_join(PangoAttrList* joins, int start, int end);

}  // namespace vistaloom
