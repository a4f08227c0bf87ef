// SPDX-License-Identifier: GPL-2.0-or-later
#include "layout_lines.h"

#include <algorithm>

namespace vistaloom {

int widest_line(PangoLayout* layout) {
    int widest = 0;
    for (const GSList* item = pango_layout_get_lines_readonly(layout); item; item = item->next) {
        PangoRectangle logical;
        pango_layout_line_get_extents(static_cast<PangoLayoutLine*>(item->data), nullptr, &logical);
        widest = std::max(widest, logical.width);
    }
    return widest;
}

PangoPtr<PangoAttrList> copy_attributes(PangoLayout* layout) {
    PangoAttrList* attributes = pango_layout_get_attributes(layout);
    return PangoPtr<PangoAttrList>(attributes ? pango_attr_list_copy(attributes) : pango_attr_list_new());
}

PangoPtr<PangoAttrList> with_join(PangoAttrList* joins, int start, int end) {
    PangoPtr<PangoAttrList> joined(pango_attr_list_copy(joins));
    PangoAttribute* join = pango_attr_allow_breaks_new(FALSE);
    join->start_index = static_cast<guint>(start);
    join->end_index = static_cast<guint>(end);
    pango_attr_list_insert(joined.get(), join);
    return joined;
}

}  // namespace vistaloom
