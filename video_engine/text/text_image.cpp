// SPDX-License-Identifier: GPL-2.0-or-later
#include "text_image.h"

#include <hb-ot.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include <vistaloom/engine_error.h>
#include "pango_ptr.h"
#include "text_layout.h"
#include "text_look.h"

namespace vistaloom {
namespace {

constexpr double kOutlineGrey = 0.08;

bool has_colour_glyphs(PangoFont* font) {
    hb_font_t* shaper = font ? pango_font_get_hb_font(font) : nullptr;
    if (!shaper) return false;
    hb_face_t* face = hb_font_get_face(shaper);
    return hb_ot_color_has_png(face) || hb_ot_color_has_layers(face) || hb_ot_color_has_svg(face);
}

// Strokes the outline round every glyph but colour emoji, which read on
// any picture as they are and whose bitmaps would be traced into a blocky
// edge. Each run is stroked apart: Cairo's stroker slows down far more than
// in proportion on one path of a few thousand curves. Each stands where
// Pango's renderer draws it: a run set about a centred baseline (Latin
// lying on its side in vertical text) moved by half its height.
void stroke_outlines(cairo_t* cairo, PangoLayout* layout) {
    const PangoPtr<PangoLayoutIter> iter(pango_layout_get_iter(layout));
    do {
        PangoLayoutRun* run = pango_layout_iter_get_run(iter.get());
        if (!run || has_colour_glyphs(run->item->analysis.font)) continue;
        PangoRectangle logical;
        pango_layout_iter_get_run_extents(iter.get(), nullptr, &logical);
        int shift = run->y_offset;
        if (run->item->analysis.flags & PANGO_ANALYSIS_FLAG_CENTERED_BASELINE) {
            PangoRectangle glyphs;
            pango_glyph_string_extents(run->glyphs, run->item->analysis.font, nullptr, &glyphs);
            shift += glyphs.y + glyphs.height / 2;
        }
        const int baseline = pango_layout_iter_get_baseline(iter.get()) - shift;
        cairo_move_to(cairo, pango_units_to_double(logical.x), pango_units_to_double(baseline));
        pango_cairo_glyph_string_path(cairo, run->item->analysis.font, run->glyphs);
        cairo_stroke(cairo);
    } while (pango_layout_iter_next_run(iter.get()));
}

void check(cairo_status_t status) {
    if (status == CAIRO_STATUS_NO_MEMORY) {
        throw EngineError(ErrorKind::out_of_memory, "no memory left to draw the text");
    }
    if (status != CAIRO_STATUS_SUCCESS) {
        throw EngineError(std::string("the text cannot be drawn (") + cairo_status_to_string(status) + ")");
    }
}

// Box blurs of `radius` along the rows and down the columns of a plane of
// `width` values a row, with nothing outside it.
void blur_rows(std::vector<float>& plane, int width, int radius) {
    const float scale = 1.0f / static_cast<float>(2 * radius + 1);
    std::vector<float> sums(static_cast<std::size_t>(width) + 1);
    for (std::size_t row = 0; row < plane.size(); row += static_cast<std::size_t>(width)) {
        float* values = plane.data() + row;
        for (int x = 0; x < width; ++x) sums[x + 1] = sums[x] + values[x];
        for (int x = 0; x < width; ++x) {
            values[x] = (sums[std::min(width, x + radius + 1)] - sums[std::max(0, x - radius)]) * scale;
        }
    }
}

// Row by row, with a running sum per column, so the plane is read in
// order; the rows the sums still have to let go of are kept aside as they
// were before blurring.
void blur_columns(std::vector<float>& plane, int width, int radius) {
    const int height = static_cast<int>(plane.size() / static_cast<std::size_t>(width));
    const float scale = 1.0f / static_cast<float>(2 * radius + 1);
    const auto row = [&](int y) { return plane.data() + static_cast<std::ptrdiff_t>(y) * width; };
    std::vector<float> sums(static_cast<std::size_t>(width));
    std::vector<float> kept(static_cast<std::size_t>(radius + 1) * width);
    const auto kept_row = [&](int y) { return kept.data() + static_cast<std::ptrdiff_t>(y % (radius + 1)) * width; };
    for (int y = 0; y < std::min(radius, height); ++y) {
        for (int x = 0; x < width; ++x) sums[x] += row(y)[x];
    }
    for (int y = 0; y < height; ++y) {
        if (y + radius < height) {
            for (int x = 0; x < width; ++x) sums[x] += row(y + radius)[x];
        }
        if (y - radius - 1 >= 0) {
            const float* leaving = kept_row(y - radius - 1);
            for (int x = 0; x < width; ++x) sums[x] -= leaving[x];
        }
        std::copy(row(y), row(y) + width, kept_row(y));
        for (int x = 0; x < width; ++x) row(y)[x] = sums[x] * scale;
    }
}

// Turns the drawn width × height pixels, Cairo's premultiplied ARGB in
// native byte order, into RGBA in place, over the text's shadow where its
// look has one: the glyphs' coverage blurred twice each way (close to a
// Gaussian), moved down and right, and black.
void put_over_shadow(std::vector<std::uint8_t>& pixels, int width, int height, double size, const TextLook& look) {
    const auto argb = [&](std::size_t pixel) {
        std::uint32_t value;
        std::memcpy(&value, pixels.data() + 4 * pixel, 4);
        return value;
    };
    std::vector<float> shadow;
    if (look.shadow_opacity > 0) {
        shadow.resize(static_cast<std::size_t>(width) * height);
        for (std::size_t i = 0; i < shadow.size(); ++i) shadow[i] = static_cast<float>(argb(i) >> 24);
        const int radius = std::max(1, static_cast<int>(std::lround(look.shadow_blur * size)));
        for (int pass = 0; pass < 2; ++pass) {
            blur_rows(shadow, width, radius);
            blur_columns(shadow, width, radius);
        }
    }

    const int offset = static_cast<int>(std::lround(look.shadow_offset * size));
    const auto opacity = static_cast<float>(look.shadow_opacity);
    std::uint8_t* out = pixels.data();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x, out += 4) {
            const std::uint32_t glyphs = argb(static_cast<std::size_t>(y) * width + x);
            const int alpha = static_cast<int>(glyphs >> 24);
            const int sx = x - offset, sy = y - offset;
            const float below = !shadow.empty() && sx >= 0 && sy >= 0 ? opacity * shadow[sy * width + sx] : 0.0f;
            out[0] = static_cast<std::uint8_t>(glyphs >> 16);
            out[1] = static_cast<std::uint8_t>(glyphs >> 8);
            out[2] = static_cast<std::uint8_t>(glyphs);
            out[3] = static_cast<std::uint8_t>(
                static_cast<float>(alpha) + below * static_cast<float>(255 - alpha) / 255.0f + 0.5f);
        }
    }
}

// A band behind each line that has any width, the lines' logical boxes
// reaching out by the look's ends and sides, with rounded corners: one path,
// so that where the bands of two lines overlap they are filled once.
void fill_bands(cairo_t* cairo, PangoLayout* layout, const TextLook& look, int size) {
    const double ends = look.band_ends * size, sides = look.band_sides * size;
    const PangoPtr<PangoLayoutIter> iter(pango_layout_get_iter(layout));
    cairo_new_path(cairo);
    do {
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(iter.get(), nullptr, &logical);
        if (logical.width <= 0) continue;
        const double x = pango_units_to_double(logical.x) - ends, y = pango_units_to_double(logical.y) - sides;
        const double width = pango_units_to_double(logical.width) + 2 * ends;
        const double height = pango_units_to_double(logical.height) + 2 * sides;
        const double radius = std::min({look.band_radius * size, width / 2, height / 2});
        cairo_new_sub_path(cairo);
        cairo_arc(cairo, x + width - radius, y + radius, radius, -std::numbers::pi / 2, 0);
        cairo_arc(cairo, x + width - radius, y + height - radius, radius, 0, std::numbers::pi / 2);
        cairo_arc(cairo, x + radius, y + height - radius, radius, std::numbers::pi / 2, std::numbers::pi);
        cairo_arc(cairo, x + radius, y + radius, radius, std::numbers::pi, 3 * std::numbers::pi / 2);
        cairo_close_path(cairo);
    } while (pango_layout_iter_next_line(iter.get()));
    cairo_set_fill_rule(cairo, CAIRO_FILL_RULE_WINDING);
    cairo_set_source_rgba(cairo, 0, 0, 0, look.band_opacity);
    cairo_fill(cairo);
}

// The box of `bounds` on a canvas scaled by (scale_x, scale_y): every pixel
// the scaled bounds touch.
CropRect scaled_box(const CropRect& bounds, double scale_x, double scale_y) {
    const auto left = static_cast<int>(std::floor(bounds.x * scale_x));
    const auto top = static_cast<int>(std::floor(bounds.y * scale_y));
    const auto right = static_cast<int>(std::ceil((bounds.x + bounds.width) * scale_x));
    const auto bottom = static_cast<int>(std::ceil((bounds.y + bounds.height) * scale_y));
    return {left, top, std::max(right - left, 1), std::max(bottom - top, 1)};
}

}  // namespace

TextImage draw_text(const SetText& text, double scale_x, double scale_y) {
    if (text.empty()) return {};
    const TextLook& look = text_look(text.look);
    const bool scaled = scale_x != 1.0 || scale_y != 1.0;
    const CropRect box = scaled ? scaled_box(text.bounds, scale_x, scale_y) : text.bounds;
    // Cairo draws straight into cleared storage, which its 32-bit pixels
    // fill without padding.
    std::vector<std::uint8_t> pixels(4 * static_cast<std::size_t>(box.width) * box.height);
    if (cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, box.width) != 4 * box.width) {
        throw EngineError("the text cannot be drawn (an unexpected row length)");
    }
    {
        const PangoPtr<cairo_surface_t> surface(cairo_image_surface_create_for_data(
            pixels.data(), CAIRO_FORMAT_ARGB32, box.width, box.height, 4 * box.width));
        check(cairo_surface_status(surface.get()));
        const PangoPtr<cairo_t> cairo(cairo_create(surface.get()));
        cairo_translate(cairo.get(), -box.x, -box.y);
        if (scaled) cairo_scale(cairo.get(), scale_x, scale_y);
        cairo_translate(cairo.get(), text.x, text.y);
        if (text.vertical) cairo_rotate(cairo.get(), std::numbers::pi / 2);  // the lines run down
        if (look.band_opacity > 0) fill_bands(cairo.get(), text.layout.get(), look, text.size);
        if (look.outline > 0) {
            cairo_set_line_width(cairo.get(), 2 * look.outline * text.size);  // half of it inside
            cairo_set_line_join(cairo.get(), CAIRO_LINE_JOIN_ROUND);
            cairo_set_line_cap(cairo.get(), CAIRO_LINE_CAP_ROUND);
            cairo_set_source_rgb(cairo.get(), kOutlineGrey, kOutlineGrey, kOutlineGrey);
            stroke_outlines(cairo.get(), text.layout.get());
        }
        cairo_move_to(cairo.get(), 0, 0);
        cairo_set_source_rgb(cairo.get(), 1, 1, 1);
        pango_cairo_show_layout(cairo.get(), text.layout.get());
        check(cairo_status(cairo.get()));
        cairo_surface_flush(surface.get());
    }
    put_over_shadow(pixels, box.width, box.height, text.size * std::min(scale_x, scale_y), look);
    return TextImage::from_rgba(box, pixels);
}

}  // namespace vistaloom
