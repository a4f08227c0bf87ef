// SPDX-License-Identifier: GPL-2.0-or-later
#include "text_layout.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <vistaloom/caption_text.h>
#include "line_start_rules.h"
#include "phrase_breaks.h"
#include "text_area.h"
#include "text_look.h"

namespace vistaloom {
namespace {

constexpr const char* kFont = "Noto Sans CJK JP Bold";
constexpr int kMaxCaptionLines = 3;
constexpr const char* kEllipsis = "…";

// A context of this call's own over the thread's font map. Glyphs are
// placed unhinted at fractional positions, so the lines measured here are
// the lines drawn, at any size.
PangoPtr<PangoContext> new_context() {
    PangoPtr<PangoContext> context(pango_font_map_create_context(pango_cairo_font_map_get_default()));
    const PangoPtr<cairo_font_options_t> options(cairo_font_options_create());
    cairo_font_options_set_antialias(options.get(), CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(context.get(), options.get());
    pango_context_set_round_glyph_positions(context.get(), FALSE);
    // Japanese forms of the characters Chinese and Japanese share.
    pango_context_set_language(context.get(), pango_language_from_string("ja"));
    return context;
}

// `text` (valid UTF-8) at `size` pixels. With a width in pixels the lines
// wrap at it, centred, with the line-start rules kept; without (-1) each
// paragraph is one line.
PangoPtr<PangoLayout> new_layout(PangoContext* context, const std::string& text, int size, int width) {
    PangoPtr<PangoLayout> layout(pango_layout_new(context));
    const PangoPtr<PangoFontDescription> font(pango_font_description_from_string(kFont));
    pango_font_description_set_absolute_size(font.get(), static_cast<double>(size) * PANGO_SCALE);
    pango_layout_set_font_description(layout.get(), font.get());
    pango_layout_set_text(layout.get(), text.data(), static_cast<int>(text.size()));
    if (width >= 0) {
        pango_layout_set_width(layout.get(), width * PANGO_SCALE);
        pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
        pango_layout_set_alignment(layout.get(), PANGO_ALIGN_CENTER);
        prefer_phrase_breaks(layout.get(), kMaxCaptionLines);
        keep_marks_off_line_starts(layout.get(), kMaxCaptionLines);
    }
    return layout;
}

int lines(const PangoPtr<PangoLayout>& layout) { return pango_layout_get_line_count(layout.get()); }

// The text as it is set: cleaned, and past MAX_CAPTION_CHARACTERS, which no
// caller lets through, cut and ended in "…". Setting costs far more than in
// proportion on a text of thousands of characters (one long unbreakable
// word, a character under a thousand accents), of which three lines show.
std::string text_to_set(std::string_view text) {
    std::string clean = clean_caption(text);
    std::size_t characters = 0;
    for (std::size_t at = 0; at < clean.size(); at = static_cast<std::size_t>(
                                                     g_utf8_next_char(clean.data() + at) - clean.data())) {
        if (characters++ == MAX_CAPTION_CHARACTERS) {
            clean.resize(at);
            return clean_caption(clean) + kEllipsis;
        }
    }
    return clean;
}

// Lays a caption out at a given size, and finds the size and the cut that
// fit it in three lines.
class CaptionFitter {
public:
    CaptionFitter(std::string text, const TextArea& area)
        : text_(std::move(text)), area_(area), context_(new_context()) {}

    // The layout and its size.
    std::pair<PangoPtr<PangoLayout>, int> fit() {
        int size = area_.caption_size;
        PangoPtr<PangoLayout> layout = lay_out(text_, size);
        if (lines(layout) <= kMaxCaptionLines) return {std::move(layout), size};

        const int smallest = std::min(area_.smallest_caption_size, size);
        PangoPtr<PangoLayout> small = lay_out(text_, smallest);
        if (lines(small) > kMaxCaptionLines) return {cut_to_fit(small.get(), smallest), smallest};
        // The largest size that fits: `smallest` does, `size` does not.
        int too_large = size;
        size = smallest;
        layout = std::move(small);
        while (too_large - size > 1) {
            const int middle = size + (too_large - size) / 2;
            PangoPtr<PangoLayout> tried = lay_out(text_, middle);
            if (lines(tried) <= kMaxCaptionLines) {
                size = middle;
                layout = std::move(tried);
            } else {
                too_large = middle;
            }
        }
        return {std::move(layout), size};
    }

private:
    PangoPtr<PangoLayout> lay_out(const std::string& text, int size) const {
        const int width = std::max(1, area_.free.width - 2 * kTextLook.margin(size));
        return new_layout(context_.get(), text, size, width);
    }

    // The longest start of the text, cut between two graphemes within the
    // first three lines of `full`, that fits in three lines with "…" after it.
    PangoPtr<PangoLayout> cut_to_fit(PangoLayout* full, int size) const {
        const PangoLayoutLine* third = pango_layout_get_line_readonly(full, kMaxCaptionLines - 1);
        const std::size_t end = static_cast<std::size_t>(third->start_index + third->length);
        int attribute_count = 0;
        const PangoLogAttr* attributes = pango_layout_get_log_attrs_readonly(full, &attribute_count);
        std::vector<std::size_t> cuts;
        int character = 0;
        for (std::size_t index = 0; index <= end && index < text_.size(); ++character) {
            index = static_cast<std::size_t>(g_utf8_next_char(text_.data() + index) - text_.data());
            if (index <= end && character + 1 < attribute_count &&
                attributes[character + 1].is_cursor_position) {
                cuts.push_back(index);
            }
        }
        const auto shortened = [&](std::size_t cut) {
            // Spaces and breaks before the cut would part "…" from the text.
            return clean_caption(std::string_view(text_).substr(0, cut)) + kEllipsis;
        };
        PangoPtr<PangoLayout> best = lay_out(kEllipsis, size);
        std::ptrdiff_t fits = -1, too_long = static_cast<std::ptrdiff_t>(cuts.size());
        while (too_long - fits > 1) {
            const std::ptrdiff_t middle = fits + (too_long - fits) / 2;
            PangoPtr<PangoLayout> tried = lay_out(shortened(cuts[static_cast<std::size_t>(middle)]), size);
            if (lines(tried) <= kMaxCaptionLines) {
                fits = middle;
                best = std::move(tried);
            } else {
                too_long = middle;
            }
        }
        return best;
    }

    std::string text_;
    TextArea area_;
    PangoPtr<PangoContext> context_;
};

enum class Anchor { bottom_centre, top_left };

// Stands the layout in the free area and bounds what drawing it covers.
SetText place(PangoPtr<PangoLayout> layout, int size, const TextArea& area, Anchor anchor) {
    PangoRectangle ink, logical;
    pango_layout_get_pixel_extents(layout.get(), &ink, &logical);
    const int margin = kTextLook.margin(size);
    const CropRect& free = area.free;
    SetText set;
    set.size = size;
    set.x = free.x + margin;
    set.y = anchor == Anchor::bottom_centre ? free.y + free.height - margin - (logical.y + logical.height)
                                            : free.y + margin - logical.y;
    const int left = std::max(free.x, set.x + std::min(ink.x, logical.x) - margin);
    const int top = std::max(free.y, set.y + std::min(ink.y, logical.y) - margin);
    const int right = std::min(free.x + free.width,
                               set.x + std::max(ink.x + ink.width, logical.x + logical.width) + margin);
    const int bottom = std::min(free.y + free.height,
                                set.y + std::max(ink.y + ink.height, logical.y + logical.height) + margin);
    set.bounds = {left, top, std::max(0, right - left), std::max(0, bottom - top)};
    set.layout = std::move(layout);
    return set;
}

}  // namespace

SetText set_caption(std::string_view text, int canvas_width, int canvas_height) {
    std::string clean = text_to_set(text);
    if (clean.empty() || canvas_width <= 0 || canvas_height <= 0) return {};
    const TextArea area = text_area(canvas_width, canvas_height);
    auto [layout, size] = CaptionFitter(std::move(clean), area).fit();
    return place(std::move(layout), size, area, Anchor::bottom_centre);
}

SetText set_date_stamp(std::string_view text, int canvas_width, int canvas_height) {
    const std::string clean = text_to_set(text);
    if (clean.empty() || canvas_width <= 0 || canvas_height <= 0) return {};
    const TextArea area = text_area(canvas_width, canvas_height);
    const PangoPtr<PangoContext> context = new_context();
    return place(new_layout(context.get(), clean, area.date_size, -1), area.date_size, area,
                 Anchor::top_left);
}

int line_count(const SetText& text) { return text.layout ? pango_layout_get_line_count(text.layout.get()) : 0; }

}  // namespace vistaloom
