// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pango_ptr.h"
#include "phrase_breaks.h"
#include "text_layout.h"

namespace vistaloom {
namespace {

constexpr int kSize = 65;  // pixels, as a caption on 1080 × 1920

// `text` wrapped at `characters` full-width characters of the caption's font.
PangoPtr<PangoLayout> wrapped(PangoContext* context, const std::string& text, int characters) {
    PangoPtr<PangoLayout> layout(pango_layout_new(context));
    const PangoPtr<PangoFontDescription> font(pango_font_description_from_string("Noto Sans CJK JP Bold"));
    pango_font_description_set_absolute_size(font.get(), kSize * PANGO_SCALE);
    pango_layout_set_font_description(layout.get(), font.get());
    pango_layout_set_width(layout.get(), (characters * kSize + kSize / 2) * PANGO_SCALE);
    pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
    pango_layout_set_text(layout.get(), text.c_str(), -1);
    return layout;
}

// The lines joined by "／".
std::string lines_of(PangoLayout* layout) {
    std::string lines;
    const char* text = pango_layout_get_text(layout);
    for (const GSList* item = pango_layout_get_lines_readonly(layout); item; item = item->next) {
        const auto* line = static_cast<const PangoLayoutLine*>(item->data);
        if (!lines.empty()) lines += "／";
        lines.append(text + line->start_index, static_cast<std::size_t>(line->length));
    }
    return lines;
}

TEST(PhraseBreaks, WhereAPhraseEnds) {
    struct Case {
        const char* before;
        const char* after;
        bool breaks;
    };
    const Case cases[] = {
        {"三条大橋から", "眺めた", true},     // hiragana, then kanji
        {"きれいな", "カフェ", true},         // hiragana, then katakana
        {"景色が", "とても", true},           // a particle after kanji, hiragana after it
        {"京都から", "ずっと", true},         // the longer particle, not "か"
        {"京都か", "らずっと", false},        // inside "から"
        {"来た。", "また", true},             // after punctuation
        {"楽しかった", "」", false},          // before a closing mark: never
        {"と言った", "「また", true},         // before an opening bracket
        {"眺", "めた", false},                // kanji, then its ending
        {"三条", "大橋", false},              // inside a run of kanji
        {"とても", "きれい", false},          // inside a run of hiragana, no particle before
        {"茹で", "る", false},                // a verb's ending, not the particle "で"
        {"ちょ", "っと", false},              // before a small kana
        {"Kyoto ", "2023", true},             // after a space
    };
    for (const Case& c : cases) {
        const std::string text = std::string(c.before) + c.after;
        EXPECT_EQ(is_phrase_break(text, std::string(c.before).size()), c.breaks) << c.before << "|" << c.after;
    }
}

TEST(PhraseBreaks, AWrappedLineEndsWithItsPhrase) {
    const PangoPtr<PangoContext> context(pango_font_map_create_context(pango_cairo_font_map_get_default()));
    struct Case {
        std::string text;
        int characters;  // a line's width
        std::string pango;    // Pango's own breaks
        std::string phrases;  // the breaks moved
    };
    const Case cases[] = {
        {"三条大橋から眺めた景色", 7, "三条大橋から眺／めた景色", "三条大橋から／眺めた景色"},
        {"三条大橋から眺めた景色がとてもきれいでした。また来たいです", 13,
         "三条大橋から眺めた景色がと／てもきれいでした。また来た／いです",
         "三条大橋から眺めた景色が／とてもきれいでした。また／来たいです"},
        {"三条大橋から眺めた景色がとてもきれいでした。また来たいです", 23,
         "三条大橋から眺めた景色がとてもきれいでした。ま／た来たいです",
         "三条大橋から眺めた景色がとてもきれいでした。／また来たいです"},
        // Already between phrases.
        {"三条大橋から眺めた景色がとてもきれいでした。また来たいです", 12,
         "三条大橋から眺めた景色が／とてもきれいでした。また／来たいです",
         "三条大橋から眺めた景色が／とてもきれいでした。また／来たいです"},
        // Moving the first break would put the second inside a word: Pango's stand.
        {"三条大橋から眺めた景色がとてもきれいでした。また来たいです", 11,
         "三条大橋から眺めた景色／がとてもきれいでした。／また来たいです",
         "三条大橋から眺めた景色／がとてもきれいでした。／また来たいです"},
        // No phrase break in the second half of the line: Pango's stands.
        {"東京特許許可局長今日急遽休暇", 7, "東京特許許可局／長今日急遽休暇", "東京特許許可局／長今日急遽休暇"},
        // A break the writer typed is left as it is.
        {"三条大橋から\n眺めた景色", 7, "三条大橋から／眺めた景色", "三条大橋から／眺めた景色"},
        // One line: nothing to move.
        {"三条大橋から", 7, "三条大橋から", "三条大橋から"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const PangoPtr<PangoLayout> layout = wrapped(context.get(), c.text, c.characters);
        std::string pango = lines_of(layout.get());
        for (std::size_t at; (at = pango.find('\n')) != std::string::npos;) pango.erase(at, 1);
        EXPECT_EQ(pango, c.pango);
        prefer_phrase_breaks(layout.get(), 3);
        std::string phrases = lines_of(layout.get());
        for (std::size_t at; (at = phrases.find('\n')) != std::string::npos;) phrases.erase(at, 1);
        EXPECT_EQ(phrases, c.phrases);
    }
}

// Moving a break pushes the rest along: where that takes more lines than
// show, Pango's breaks stand.
TEST(PhraseBreaks, NeverTakesMoreLinesThanShow) {
    const PangoPtr<PangoContext> context(pango_font_map_create_context(pango_cairo_font_map_get_default()));
    const std::string text = "京都の町並みから眺めた夕焼け空がきれい";
    const std::string pango = "京都の町並みから眺め／た夕焼け空がきれい";
    struct Case {
        int max_lines;
        std::string lines;
    };
    for (const Case& c : {Case{2, pango}, Case{4, "京都の町並みから／眺めた夕焼け空が／きれい"}}) {
        const PangoPtr<PangoLayout> layout = wrapped(context.get(), text, 10);
        ASSERT_EQ(lines_of(layout.get()), pango);
        prefer_phrase_breaks(layout.get(), c.max_lines);
        EXPECT_EQ(lines_of(layout.get()), c.lines) << c.max_lines << " lines";
    }
}

// A caption's lines as the video sets them: twelve characters a line on 9:16.
TEST(PhraseBreaks, ACaptionsLinesEndWithTheirPhrases) {
    const SetText set = set_caption("北海道の広い空の下で、みんなでバーベキューを楽しみました", 1080, 1920);
    EXPECT_EQ(lines_of(set.layout.get()), "北海道の広い空の下で、／みんなでバーベキューを／楽しみました");
}

}  // namespace
}  // namespace vistaloom
