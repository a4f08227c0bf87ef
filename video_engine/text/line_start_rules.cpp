// SPDX-License-Identifier: GPL-2.0-or-later
#include "line_start_rules.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "layout_lines.h"
#include "pango_ptr.h"

namespace vistaloom {
namespace {

// The characters JIS X 4051 keeps from a line's start (closing brackets,
// hyphens, dividing punctuation, middle dots, full stops and commas,
// iteration marks, the prolonged sound mark, small kana), their half-width
// and Latin forms, and the ellipses, which are never split from the text
// they end.
constexpr char32_t kNoLineStart[] = {
    // closing brackets and quotes
    U')', U']', U'}', U'»', U'’', U'”', U'〉', U'》', U'」', U'』', U'】', U'〕', U'〗', U'〙',
    U'〛', U'〟', U'）', U'］', U'｝', U'｠', U'｣',
    // commas, full stops, colons, dividing punctuation
    U',', U'.', U':', U';', U'!', U'?', U'、', U'。', U'，', U'．', U'：', U'；', U'！', U'？',
    U'‼', U'⁇', U'⁈', U'⁉', U'｡', U'､',
    // middle dots, ellipses, hyphens and the wave dash
    U'・', U'･', U'…', U'‥', U'︙', U'︰', U'‐', U'゠', U'〜', U'～',
    // the prolonged sound mark and iteration marks
    U'ー', U'ｰ', U'ゝ', U'ゞ', U'ヽ', U'ヾ', U'々', U'〻',
    // small kana
    U'ぁ', U'ぃ', U'ぅ', U'ぇ', U'ぉ', U'っ', U'ゃ', U'ゅ', U'ょ', U'ゎ', U'ゕ', U'ゖ',
    U'ァ', U'ィ', U'ゥ', U'ェ', U'ォ', U'ッ', U'ャ', U'ュ', U'ョ', U'ヮ', U'ヵ', U'ヶ',
    U'ｧ', U'ｨ', U'ｩ', U'ｪ', U'ｫ', U'ｬ', U'ｭ', U'ｮ', U'ｯ',
    // units written after a number
    U'%', U'％', U'‰', U'°', U'℃',
};

// Small katakana for Ainu (U+31F0–U+31FF).
bool is_small_katakana_extension(gunichar c) { return c >= 0x31F0 && c <= 0x31FF; }

// Joins tried per layout. Real captions need one or two; the bound keeps a
// pathological text cheap.
constexpr int kMaxJoins = 16;

constexpr const char* kZeroWidthSpace = "\u200B";

// The byte index where the first line that opens with a mark starts, or -1,
// among the first `max_lines`. Lines after a break the writer typed, and
// starts already given up on, are not counted.
int first_offending_line_start(PangoLayout* layout, int max_lines, const std::vector<int>& given_up) {
    const char* text = pango_layout_get_text(layout);
    bool first = true;
    int lines = 0;
    for (const GSList* item = pango_layout_get_lines_readonly(layout); item && lines < max_lines;
         item = item->next, ++lines) {
        const auto* line = static_cast<const PangoLayoutLine*>(item->data);
        const bool opened_by_wrapping = !first && !line->is_paragraph_start;
        first = false;
        if (!opened_by_wrapping || line->length <= 0 || line->start_index <= 0) continue;
        if (!may_not_open_line(g_utf8_get_char(text + line->start_index))) continue;
        if (std::find(given_up.begin(), given_up.end(), line->start_index) != given_up.end()) continue;
        return line->start_index;
    }
    return -1;
}

// Where the characters that move down with the mark starting at byte
// `start` begin: the character before it, or, when the mark ends a run of
// them ("。」"), the one before the run, so the run moves in one step.
int start_of_join(const std::string& text, int start) {
    const char* at = text.c_str() + start;
    do {
        at = g_utf8_prev_char(at);
    } while (at > text.c_str() && may_not_open_line(g_utf8_get_char(at)));
    return static_cast<int>(at - text.c_str());
}

}  // namespace

bool may_not_open_line(gunichar c) {
    return is_small_katakana_extension(c) ||
           std::find(std::begin(kNoLineStart), std::end(kNoLineStart), c) != std::end(kNoLineStart);
}

void keep_marks_off_line_starts(PangoLayout* layout, int max_lines) {
    const int width = pango_layout_get_width(layout);
    if (width < 0) return;  // one line per paragraph: no breaks of Pango's own
    std::string text = pango_layout_get_text(layout);
    PangoPtr<PangoAttrList> joins = copy_attributes(layout);
    std::vector<int> given_up;
    for (int tried = 0; tried < kMaxJoins; ++tried) {
        const int start = first_offending_line_start(layout, max_lines, given_up);
        if (start < 0) return;
        const int allowed_width = std::max(width, widest_line(layout));
        const int previous = start_of_join(text, start);
        const int end = static_cast<int>(g_utf8_next_char(text.c_str() + start) - text.c_str());

        // No break between the mark and the character before it: the
        // breaking then falls before that character, which moves down.
        // (Two or more marks in a row move with the character before them.)
        PangoPtr<PangoAttrList> joined = with_join(joins.get(), previous, end);
        pango_layout_set_attributes(layout, joined.get());
        if (widest_line(layout) <= allowed_width) {
            joins = std::move(joined);
            continue;
        }
        // Where that character ends a run Pango has already set (a Latin
        // word before katakana), it does not go back into the run to break
        // between its letters, and the line overflows. A zero-width space
        // before the character gives it the place to break.
        std::string spaced = text;
        spaced.insert(static_cast<std::size_t>(previous), kZeroWidthSpace);
        const int shift = static_cast<int>(std::string_view(kZeroWidthSpace).size());
        PangoPtr<PangoAttrList> spaced_joins(pango_attr_list_copy(joins.get()));
        pango_attr_list_update(spaced_joins.get(), previous, 0, shift);
        spaced_joins = with_join(spaced_joins.get(), previous + shift, end + shift);
        pango_layout_set_text(layout, spaced.c_str(), static_cast<int>(spaced.size()));
        pango_layout_set_attributes(layout, spaced_joins.get());
        if (widest_line(layout) <= allowed_width) {
            text = std::move(spaced);
            joins = std::move(spaced_joins);
            for (int& index : given_up) index += index >= previous ? shift : 0;
            continue;
        }
        pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
        pango_layout_set_attributes(layout, joins.get());
        given_up.push_back(start);
    }
}

}  // namespace vistaloom
