// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <memory>

#include <cairo.h>
#include <pango/pangocairo.h>

namespace vistaloom {

// Owning pointers for Pango, GLib and Cairo objects: each deleter calls the
// library's own release function, so none is released by hand.
struct PangoDeleter {
    void operator()(PangoContext* context) const { g_object_unref(context); }
    void operator()(PangoLayout* layout) const { g_object_unref(layout); }
    void operator()(PangoLayoutIter* iter) const { pango_layout_iter_free(iter); }
    void operator()(PangoAttrList* attributes) const { pango_attr_list_unref(attributes); }
    void operator()(PangoFontDescription* font) const { pango_font_description_free(font); }
    void operator()(cairo_font_options_t* options) const { cairo_font_options_destroy(options); }
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
    void operator()(cairo_t* cairo) const { cairo_destroy(cairo); }
};

template <typename T>
using PangoPtr = std::unique_ptr<T, PangoDeleter>;

}  // namespace vistaloom
