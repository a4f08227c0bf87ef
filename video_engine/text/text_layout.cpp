// SPDX-License-Identifier: GPL-2.0-or-later
#include "text_layout.h"

#include <algorithm>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <vistaloom/caption_text.h>
#include "line_start_rules.h"
#include "phrase_breaks.h"
#include "text_look.h"
#include "vertical_text.h"

namespace vistaloom {
namespace {

constexpr const char* kGothic = "Noto Sans CJK JP Bold";
constexpr const char* kMincho = "Noto Serif CJK JP Bold";
constexpr int kMaxCaptionLines = 3;
constexpr int kMaxTitleLines = 4;
constexpr int kMaxSubtitleLines = 2;
constexpr const char* kEllipsis = "…";

const char* font_name(CaptionFont font) { return font == CaptionFont::mincho ? kMincho : kGothic; }

// A context of this call's own over the thread's font map. Glyphs are
// placed unhinted at fractional positions, so the lines measured here are
// the lines drawn, at any size. Vertical text is laid out across with the
// East gravity, every character upright unless its layout's attributes
// lay it on its side (vertical_attributes), to be drawn turned a quarter
// clockwise.
PangoPtr<PangoContext> new_context(bool vertical) {
    PangoPtr<PangoContext> context(pango_font_map_create_context(pango_cairo_font_map_get_default()));
    const PangoPtr<cairo_font_options_t> options(cairo_font_options_create());
    cairo_font_options_set_antialias(options.get(), CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(context.get(), options.get());
    pango_context_set_round_glyph_positions(context.get(), FALSE);
    // Japanese forms of the characters Chinese and Japanese share.
    pango_context_set_language(context.get(), pango_language_from_string("ja"));
    if (vertical) {
        pango_context_set_base_gravity(context.get(), PANGO_GRAVITY_EAST);
        pango_context_set_gravity_hint(context.get(), PANGO_GRAVITY_HINT_STRONG);
    }
    return context;
}

// How the lines of a block are laid out.
struct LineSetting {
    const char* font = kGothic;
    PangoAlignment alignment = PANGO_ALIGN_CENTER;
    int max_lines = kMaxCaptionLines;
    bool vertical = false;
};

// `text` (valid UTF-8) at `size` pixels. With a width in pixels the lines
// wrap at it, aligned, between phrases where they can and with the
// line-start rules kept; without (-1) each paragraph is one line.
PangoPtr<PangoLayout> new_layout(PangoContext* context, const std::string& text, int size, int width,
                                 const LineSetting& lines) {
    PangoPtr<PangoLayout> layout(pango_layout_new(context));
    const PangoPtr<PangoFontDescription> font(pango_font_description_from_string(lines.font));
    pango_font_description_set_absolute_size(font.get(), static_cast<double>(size) * PANGO_SCALE);
    pango_layout_set_font_description(layout.get(), font.get());
    pango_layout_set_text(layout.get(), text.data(), static_cast<int>(text.size()));
    if (lines.vertical) pango_layout_set_attributes(layout.get(), vertical_attributes(text).get());
    if (width >= 0) {
        pango_layout_set_width(layout.get(), width * PANGO_SCALE);
        pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
        pango_layout_set_alignment(layout.get(), lines.alignment);
        prefer_phrase_breaks(layout.get(), lines.max_lines);
        keep_marks_off_line_starts(layout.get(), lines.max_lines);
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

// What a block of lines is fitted to.
struct Fitting {
    LineSetting lines;
    TextSizes sizes;
    const TextLook* look = &kShadowLook;
    int room = 0;  // the free area's length along the lines, pixels
    const char* ellipsis = kEllipsis;  // what a cut text ends in
};

// Lays a block out at a given size, and finds the size and the cut that
// fit it in its lines.
class BlockFitter {
public:
    BlockFitter(std::string text, const Fitting& fitting)
        : text_(std::move(text)), fitting_(fitting), context_(new_context(fitting.lines.vertical)) {}

    // The layout and its size.
    std::pair<PangoPtr<PangoLayout>, int> fit() {
        const int max_lines = fitting_.lines.max_lines;
        int size = fitting_.sizes.size;
        PangoPtr<PangoLayout> layout = lay_out(text_, size);
        if (lines(layout) <= max_lines) return {std::move(layout), size};

        const int smallest = std::min(fitting_.sizes.smallest, size);
        PangoPtr<PangoLayout> small = lay_out(text_, smallest);
        if (lines(small) > max_lines) return {cut_to_fit(small.get(), smallest), smallest};
        // The largest size that fits: `smallest` does, `size` does not.
        int too_large = size;
        size = smallest;
        layout = std::move(small);
        while (too_large - size > 1) {
            const int middle = size + (too_large - size) / 2;
            PangoPtr<PangoLayout> tried = lay_out(text_, middle);
            if (lines(tried) <= max_lines) {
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
        const int width = std::max(1, fitting_.room - 2 * fitting_.look->margin(size));
        return new_layout(context_.get(), text, size, width, fitting_.lines);
    }

    // The longest start of the text, cut between two graphemes within the
    // block's lines of `full`, that fits in them with "…" after it.
    PangoPtr<PangoLayout> cut_to_fit(PangoLayout* full, int size) const {
        const PangoLayoutLine* last = pango_layout_get_line_readonly(full, fitting_.lines.max_lines - 1);
        const std::size_t end = static_cast<std::size_t>(last->start_index + last->length);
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
            return clean_caption(std::string_view(text_).substr(0, cut)) + fitting_.ellipsis;
        };
        PangoPtr<PangoLayout> best = lay_out(fitting_.ellipsis, size);
        std::ptrdiff_t fits = -1, too_long = static_cast<std::ptrdiff_t>(cuts.size());
        while (too_long - fits > 1) {
            const std::ptrdiff_t middle = fits + (too_long - fits) / 2;
            PangoPtr<PangoLayout> tried = lay_out(shortened(cuts[static_cast<std::size_t>(middle)]), size);
            if (lines(tried) <= fitting_.lines.max_lines) {
                fits = middle;
                best = std::move(tried);
            } else {
                too_long = middle;
            }
        }
        return best;
    }

    std::string text_;
    Fitting fitting_;
    PangoPtr<PangoContext> context_;
};

// A layout's boxes, in pixels of the layout.
struct Extents {
    PangoRectangle ink;
    PangoRectangle logical;
};

Extents extents_of(PangoLayout* layout) {
    Extents extents;
    pango_layout_get_pixel_extents(layout, &extents.ink, &extents.logical);
    return extents;
}

// Where a box of the layout lands on the canvas with the layout's corner
// at (x, y): moved, and for vertical text turned a quarter clockwise about
// the corner, so that the layout's (across, down) is the canvas's
// (x - down, y + across).
CropRect on_canvas(const PangoRectangle& box, int x, int y, bool vertical) {
    if (!vertical) return {x + box.x, y + box.y, box.width, box.height};
    return {x - (box.y + box.height), y + box.x, box.height, box.width};
}

// The set text of a layout whose corner stands at (x, y), bounded by what
// drawing it covers (its ink and logical boxes, with the look's margin)
// within the free area.
SetText placed(PangoPtr<PangoLayout> layout, int size, const CropRect& free, int x, int y, CaptionLook look,
               bool vertical) {
    const Extents extents = extents_of(layout.get());
    const PangoRectangle& ink = extents.ink;
    const PangoRectangle& logical = extents.logical;
    const int left_in = std::min(ink.x, logical.x), top_in = std::min(ink.y, logical.y);
    const PangoRectangle covered{left_in, top_in,
                                 std::max(ink.x + ink.width, logical.x + logical.width) - left_in,
                                 std::max(ink.y + ink.height, logical.y + logical.height) - top_in};
    const CropRect box = on_canvas(covered, x, y, vertical);
    const int margin = text_look(look).margin(size);
    SetText set;
    set.size = size;
    set.x = x;
    set.y = y;
    set.look = look;
    set.vertical = vertical;
    const int left = std::max(free.x, box.x - margin);
    const int top = std::max(free.y, box.y - margin);
    const int right = std::min(free.x + free.width, box.x + box.width + margin);
    const int bottom = std::min(free.y + free.height, box.y + box.height + margin);
    set.bounds = {left, top, std::max(0, right - left), std::max(0, bottom - top)};
    set.layout = std::move(layout);
    return set;
}

// Where a block's box starts along a length: at `from`, in the middle of
// `length`, or ending at its end, `margin` inside either end.
int start_along(CaptionPosition position, int from, int length, int block, int margin) {
    switch (position) {
        case CaptionPosition::top: return from + margin;
        case CaptionPosition::middle: return from + (length - block) / 2;
        case CaptionPosition::bottom: break;
    }
    return from + length - margin - block;
}

// Stands a caption's layout in the free area: across, its lines centred
// by the layout between the margins and the block at the position; down,
// its right side on the free area's right and its columns' tops at the
// position.
SetText place_caption(PangoPtr<PangoLayout> layout, int size, const CropRect& free, const CaptionStyle& style) {
    const PangoRectangle logical = extents_of(layout.get()).logical;
    const int margin = text_look(style.look).margin(size);
    if (style.direction == CaptionDirection::vertical) {
        const int x = free.x + free.width - margin + logical.y;
        const int y = start_along(style.position, free.y, free.height, logical.width, margin) - logical.x;
        return placed(std::move(layout), size, free, x, y, style.look, true);
    }
    const int x = free.x + margin;
    const int y = start_along(style.position, free.y, free.height, logical.height, margin) - logical.y;
    return placed(std::move(layout), size, free, x, y, style.look, false);
}

}  // namespace

SetText set_caption(std::string_view text, int canvas_width, int canvas_height) {
    if (canvas_width <= 0 || canvas_height <= 0) return {};
    return set_caption(text, text_area(canvas_width, canvas_height), CaptionStyle{});
}

SetText set_caption(std::string_view text, const TextArea& area, const CaptionStyle& style) {
    const bool vertical = style.direction == CaptionDirection::vertical;
    std::string clean = text_to_set(text);
    if (vertical) clean = vertical_forms(clean);
    if (clean.empty() || area.free.width <= 0 || area.free.height <= 0) return {};
    Fitting fitting;
    fitting.lines = {font_name(style.font), vertical ? PANGO_ALIGN_LEFT : PANGO_ALIGN_CENTER, kMaxCaptionLines,
                     vertical};
    fitting.sizes = caption_sizes(area, style.size);
    fitting.look = &text_look(style.look);
    fitting.room = vertical ? area.free.height : area.free.width;
    if (vertical) fitting.ellipsis = VERTICAL_ELLIPSIS;
    auto [layout, size] = BlockFitter(std::move(clean), fitting).fit();
    return place_caption(std::move(layout), size, area.free, style);
}

SetText set_date_stamp(std::string_view text, int canvas_width, int canvas_height) {
    if (canvas_width <= 0 || canvas_height <= 0) return {};
    return set_date_stamp(text, text_area(canvas_width, canvas_height));
}

SetText set_date_stamp(std::string_view text, const TextArea& area) {
    const std::string clean = text_to_set(text);
    if (clean.empty() || area.free.width <= 0 || area.free.height <= 0) return {};
    const PangoPtr<PangoContext> context = new_context(false);
    PangoPtr<PangoLayout> layout = new_layout(context.get(), clean, area.date_size, -1, {});
    const PangoRectangle logical = extents_of(layout.get()).logical;
    const int margin = kShadowLook.margin(area.date_size);
    const CropRect& free = area.free;
    return placed(std::move(layout), area.date_size, free, free.x + margin, free.y + margin - logical.y,
                  CaptionLook::shadow, false);
}

std::vector<SetText> set_card_text(std::string_view title, std::string_view subtitle, const TextArea& area,
                                   CaptionFont font) {
    const CropRect& free = area.free;
    if (free.width <= 0 || free.height <= 0) return {};
    struct Block {
        PangoPtr<PangoLayout> layout;
        int size = 0;
        PangoRectangle logical{};
    };
    const auto fitted = [&](std::string_view words, TextSizes sizes, int max_lines) {
        Block block;
        std::string clean = text_to_set(words);
        if (clean.empty()) return block;
        Fitting fitting;
        fitting.lines = {font_name(font), PANGO_ALIGN_CENTER, max_lines};
        fitting.sizes = sizes;
        fitting.room = free.width;
        std::tie(block.layout, block.size) = BlockFitter(std::move(clean), fitting).fit();
        block.logical = extents_of(block.layout.get()).logical;
        return block;
    };
    Block blocks[] = {fitted(title, text_sizes(area, 80, 45), kMaxTitleLines),
                      fitted(subtitle, text_sizes(area, 45, 35), kMaxSubtitleLines)};
    // The two stacked, half a subtitle's size apart, the pair centred down.
    const bool both = blocks[0].layout && blocks[1].layout;
    const int gap = both ? blocks[1].size / 2 : 0;
    const int height = blocks[0].logical.height + gap + blocks[1].logical.height;
    int top = free.y + (free.height - height) / 2;
    std::vector<SetText> set;
    for (Block& block : blocks) {
        if (!block.layout) continue;
        const int x = free.x + kShadowLook.margin(block.size);
        const int y = top - block.logical.y;
        top += block.logical.height + gap;
        set.push_back(placed(std::move(block.layout), block.size, free, x, y, CaptionLook::shadow, false));
    }
    return set;
}

int line_count(const SetText& text) { return text.layout ? pango_layout_get_line_count(text.layout.get()) : 0; }

}  // namespace vistaloom
