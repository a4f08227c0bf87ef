// SPDX-License-Identifier: GPL-2.0-or-later
#include "text_image.h"

#include <hb-ot.h>

#include <algorithm>
#include <cmath>
#include <cstring>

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

// The path round every glyph the outline is drawn round: all but colour
// emoji, which read on any picture as they are and whose bitmaps would be
// traced into a blocky edge.
void trace_outlined_glyphs(cairo_t* cairo, PangoLayout* layout) {
    const PangoPtr<PangoLayoutIter> iter(pango_layout_get_iter(layout));
    do {
        const PangoLayoutRun* run = pango_layout_iter_get_run_readonly(iter.get());
        if (!run || has_colour_glyphs(run->item->analysis.font)) continue;
        PangoRectangle logical;
        pango_layout_iter_get_run_extents(iter.get(), nullptr, &logical);
        const int baseline = pango_layout_iter_get_baseline(iter.get()) - run->y_offset;
        cairo_move_to(cairo, pango_units_to_double(logical.x), pango_units_to_double(baseline));
        pango_cairo_glyph_string_path(cairo, run->item->analysis.font, run->glyphs);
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

// A box blur of `radius` along rows (step 1) or columns (step = width) of
// an alpha plane, with nothing outside it.
void box_blur(std::vector<float>& plane, int width, int height, int radius, bool along_rows) {
    const int lines = along_rows ? height : width;
    const int length = along_rows ? width : height;
    const std::ptrdiff_t step = along_rows ? 1 : width;
    const std::ptrdiff_t line_step = along_rows ? width : 1;
    const float scale = 1.0f / static_cast<float>(2 * radius + 1);
    std::vector<float> sums(static_cast<std::size_t>(length) + 1);
    for (int line = 0; line < lines; ++line) {
        float* values = plane.data() + line * line_step;
        for (int i = 0; i < length; ++i) sums[i + 1] = sums[i] + values[i * step];
        for (int i = 0; i < length; ++i) {
            const int from = std::max(0, i - radius), to = std::min(length, i + radius + 1);
            values[i * step] = (sums[to] - sums[from]) * scale;
        }
    }
}

// The text's pixels in RGBA over its shadow: the glyphs' coverage, blurred
// twice each way (close to a Gaussian), moved down and right, and black.
TextImage compose_over_shadow(cairo_surface_t* surface, const CropRect& box, int size) {
    const std::uint8_t* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const auto pixel = [&](int x, int y) {
        std::uint32_t argb;  // premultiplied, native byte order
        std::memcpy(&argb, data + static_cast<std::ptrdiff_t>(y) * stride + 4 * x, 4);
        return argb;
    };
    const int width = box.width, height = box.height;
    std::vector<float> shadow(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) shadow[y * width + x] = static_cast<float>(pixel(x, y) >> 24);
    }
    const int radius = std::max(1, static_cast<int>(std::lround(kTextLook.shadow_blur * size)));
    for (const bool along_rows : {true, false, true, false}) box_blur(shadow, width, height, radius, along_rows);

    const int offset = static_cast<int>(std::lround(kTextLook.shadow_offset * size));
    const auto opacity = static_cast<float>(kTextLook.shadow_opacity);
    TextImage image{box, std::vector<std::uint8_t>(4 * static_cast<std::size_t>(width) * height)};
    std::uint8_t* out = image.rgba.data();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x, out += 4) {
            const std::uint32_t argb = pixel(x, y);
            const int alpha = static_cast<int>(argb >> 24);
            const int sx = x - offset, sy = y - offset;
            const float below = sx >= 0 && sy >= 0 ? opacity * shadow[sy * width + sx] : 0.0f;
            out[0] = static_cast<std::uint8_t>(argb >> 16);
            out[1] = static_cast<std::uint8_t>(argb >> 8);
            out[2] = static_cast<std::uint8_t>(argb);
            out[3] = static_cast<std::uint8_t>(
                std::lround(static_cast<float>(alpha) + below * static_cast<float>(255 - alpha) / 255.0f));
        }
    }
    return image;
}

}  // namespace

TextImage draw_text(const SetText& text) {
    if (text.empty()) return {};
    const CropRect& box = text.bounds;
    const PangoPtr<cairo_surface_t> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, box.width, box.height));
    check(cairo_surface_status(surface.get()));
    {
        const PangoPtr<cairo_t> cairo(cairo_create(surface.get()));
        cairo_translate(cairo.get(), text.x - box.x, text.y - box.y);
        cairo_set_line_width(cairo.get(), 2 * kTextLook.outline * text.size);  // half of it inside
        cairo_set_line_join(cairo.get(), CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_cap(cairo.get(), CAIRO_LINE_CAP_ROUND);
        trace_outlined_glyphs(cairo.get(), text.layout.get());
        cairo_set_source_rgb(cairo.get(), kOutlineGrey, kOutlineGrey, kOutlineGrey);
        cairo_stroke(cairo.get());
        cairo_move_to(cairo.get(), 0, 0);
        cairo_set_source_rgb(cairo.get(), 1, 1, 1);
        pango_cairo_show_layout(cairo.get(), text.layout.get());
        check(cairo_status(cairo.get()));
    }
    cairo_surface_flush(surface.get());
    return compose_over_shadow(surface.get(), box, text.size);
}

}  // namespace vistaloom
