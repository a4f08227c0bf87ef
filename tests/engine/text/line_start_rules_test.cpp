// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "line_start_rules.h"
#include "pango_ptr.h"

namespace vistaloom {
namespace {

constexpr int kWidth = 800;  // pixels

// `text` as a caption is laid out: Noto Sans CJK JP Bold at 65 pixels,
// wrapped at kWidth between words and, where a word is too wide, between
// characters.
PangoPtr<PangoLayout> wrapped(PangoContext* context, const std::string& text) {
    PangoPtr<PangoLayout> layout(pango_layout_new(context));
    const PangoPtr<PangoFontDescription> font(pango_font_description_from_string("Noto Sans CJK JP Bold"));
    pango_font_description_set_absolute_size(font.get(), 65.0 * PANGO_SCALE);
    pango_layout_set_font_description(layout.get(), font.get());
    pango_layout_set_width(layout.get(), kWidth * PANGO_SCALE);
    pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
    pango_layout_set_text(layout.get(), text.c_str(), -1);
    return layout;
}

// The text as it reads: without the zero-width spaces the mending may add.
std::string visible_text(PangoLayout* layout) {
    std::string text = pango_layout_get_text(layout);
    for (std::size_t at; (at = text.find("\u200B")) != std::string::npos;) text.erase(at, 3);
    return text;
}

struct Lines {
    int opened_by_a_mark = 0;  // after a wrap, not after a typed break
    int widest = 0;            // Pango units
};

Lines lines_of(PangoLayout* layout) {
    Lines lines;
    const char* text = pango_layout_get_text(layout);
    bool first = true;
    for (const GSList* item = pango_layout_get_lines_readonly(layout); item; item = item->next) {
        auto* line = static_cast<PangoLayoutLine*>(item->data);
        if (!first && !line->is_paragraph_start && line->length > 0 &&
            may_not_open_line(g_utf8_get_char(text + line->start_index))) {
            ++lines.opened_by_a_mark;
        }
        first = false;
        PangoRectangle logical;
        pango_layout_line_get_extents(line, nullptr, &logical);
        lines.widest = std::max(lines.widest, logical.width);
    }
    return lines;
}

TEST(LineStartRules, TheMarksJapaneseKeepsFromALineStart) {
    for (const char* mark : {"、", "。", "」", "）", "！", "？", "ー", "…", "っ", "ャ", "々", "・", "!", ")"}) {
        EXPECT_TRUE(may_not_open_line(g_utf8_get_char(mark))) << mark;
    }
    for (const char* starter : {"あ", "京", "「", "（", "A", "1", "🌸"}) {
        EXPECT_FALSE(may_not_open_line(g_utf8_get_char(starter))) << starter;
    }
}

// Pango keeps marks off a line's start except where a word is wider than
// the line and it breaks between characters; a long word then often puts
// the mark after it at the start of the next line.
TEST(LineStartRules, MarksAfterAWordWiderThanTheLineMoveDownWithALetter) {
    const PangoPtr<PangoContext> context(pango_font_map_create_context(pango_cairo_font_map_get_default()));
    int offenders_before = 0;
    for (const char* mark : {"！", "。", "、", "」", "ー", "…", "ッ"}) {
        for (int letters = 15; letters < 40; ++letters) {
            const std::string text = std::string(static_cast<std::size_t>(letters), 'x') + mark + "あいう";
            const PangoPtr<PangoLayout> layout = wrapped(context.get(), text);
            offenders_before += lines_of(layout.get()).opened_by_a_mark;
            keep_marks_off_line_starts(layout.get(), 3);
            const Lines mended = lines_of(layout.get());
            EXPECT_EQ(mended.opened_by_a_mark, 0) << text;
            EXPECT_LE(mended.widest, kWidth * PANGO_SCALE) << text;
            EXPECT_EQ(visible_text(layout.get()), text);
        }
    }
    EXPECT_GT(offenders_before, 0) << "the fixture no longer shows Pango's breaks before marks";
}

TEST(LineStartRules, TypedBreaksStayAndARunOfMarksNeverOverflows) {
    const PangoPtr<PangoContext> context(pango_font_map_create_context(pango_cairo_font_map_get_default()));
    // The writer's own line may open with a mark.
    const PangoPtr<PangoLayout> typed = wrapped(context.get(), "京都にて\n。」");
    keep_marks_off_line_starts(typed.get(), 3);
    EXPECT_EQ(pango_layout_get_line_count(typed.get()), 2);

    // Marks only: no join can help, and none may push a line past the width.
    std::string marks;
    for (int i = 0; i < 60; ++i) marks += "ー";
    const PangoPtr<PangoLayout> run = wrapped(context.get(), marks);
    keep_marks_off_line_starts(run.get(), 3);
    EXPECT_LE(lines_of(run.get()).widest, kWidth * PANGO_SCALE);
}

}  // namespace
}  // namespace vistaloom
