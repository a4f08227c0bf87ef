// SPDX-License-Identifier: GPL-2.0-or-later
#include "phrase_breaks.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "layout_lines.h"
#include "line_start_rules.h"
#include "pango_ptr.h"

namespace vistaloom {
namespace {

bool is_hiragana(gunichar c) { return c >= 0x3041 && c <= 0x309F; }

bool is_katakana(gunichar c) {
    return (c >= 0x30A0 && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF) || (c >= 0xFF66 && c <= 0xFF9F);
}

bool is_kanji(gunichar c) {
    return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0x20000 && c <= 0x3FFFF) || c == U'々' || c == U'〆';
}

constexpr char32_t kOpeningBrackets[] = {U'「', U'『', U'（', U'［', U'【', U'〔', U'〈', U'《', U'〘',
                                         U'〚', U'｛', U'“', U'‘', U'(', U'[', U'{'};

// What ends a clause: a reader pauses after it.
constexpr char32_t kClauseEnds[] = {U'、', U'。', U'，', U'．', U'！', U'？', U'!', U'?', U',', U'.',
                                    U'」', U'』', U'）', U'］', U'】', U'〕', U'〉', U'》', U'〙', U'〛',
                                    U'｝', U'”', U'’', U')', U']', U'}', U' ', U'　'};

template <std::size_t N>
bool among(const char32_t (&set)[N], gunichar c) {
    return std::find(std::begin(set), std::end(set), c) != std::end(set);
}

// Particles that end a phrase, the longer first so that "から" is not
// taken for "か".
constexpr std::array<std::u32string_view, 27> kParticles = {
    U"から", U"まで", U"より", U"には", U"では", U"とは", U"へは", U"にも", U"でも", U"とも",
    U"ので", U"のに", U"けど", U"だけ", U"ほど", U"など",
    U"は", U"が", U"を", U"に", U"へ", U"と", U"で", U"も", U"の", U"や", U"ね",
};

// A verb's ending after に or で (煮る, 茹でる) is not a particle's end.
bool continues_a_verb(gunichar c) { return c == U'る' || c == U'れ' || c == U'ろ'; }

std::u32string characters(std::string_view text) {
    std::u32string out;
    for (const char* at = text.data(); at < text.data() + text.size(); at = g_utf8_next_char(at))
        out += static_cast<char32_t>(g_utf8_get_char(at));
    return out;
}

// Whether the hiragana run `run` (the characters after a kanji or katakana,
// up to the break) is exactly a particle.
bool is_particle(std::u32string_view run) {
    return std::find(kParticles.begin(), kParticles.end(), run) != kParticles.end();
}

// The same rules on characters: `before` ends with the character before the
// break, `next` follows it.
bool breaks_between(std::u32string_view before, gunichar next) {
    if (before.empty() || may_not_open_line(next)) return false;
    const gunichar last = before.back();
    if (among(kClauseEnds, last)) return true;
    if (among(kOpeningBrackets, next)) return !among(kOpeningBrackets, last);
    if (!is_hiragana(last)) return false;
    if (is_kanji(next) || is_katakana(next)) return true;
    if (!is_hiragana(next)) return false;
    // A particle right after kanji or katakana: the hiragana run since then
    // is the particle itself.
    std::size_t run_start = before.size();
    while (run_start > 0 && is_hiragana(before[run_start - 1])) --run_start;
    if (run_start == 0 || !(is_kanji(before[run_start - 1]) || is_katakana(before[run_start - 1]))) return false;
    const std::u32string_view run = before.substr(run_start);
    if (run.size() == 1 && (run[0] == U'に' || run[0] == U'で') && continues_a_verb(next)) return false;
    return is_particle(run);
}

// Byte offsets of the layout's lines, and whether the writer's break opens each.
struct LineStart {
    int index = 0;
    bool typed = false;
};

std::vector<LineStart> line_starts(PangoLayout* layout) {
    std::vector<LineStart> starts;
    for (const GSList* item = pango_layout_get_lines_readonly(layout); item; item = item->next) {
        const auto* line = static_cast<const PangoLayoutLine*>(item->data);
        starts.push_back({line->start_index, static_cast<bool>(line->is_paragraph_start)});
    }
    return starts;
}

// The byte offsets of the phrase breaks in (from, to) that keep at least
// half the characters of [from, to) before them, the latest first.
std::vector<int> phrase_breaks_within(const std::string& text, int from, int to) {
    std::vector<int> offsets;  // of each character in [from, to)
    for (const char* at = text.c_str() + from; at < text.c_str() + to; at = g_utf8_next_char(at))
        offsets.push_back(static_cast<int>(at - text.c_str()));
    std::u32string before = characters(std::string_view(text).substr(0, static_cast<std::size_t>(from)));
    std::vector<int> breaks;
    const std::size_t least = std::max<std::size_t>(1, (offsets.size() + 1) / 2);
    for (std::size_t i = 0; i + 1 < offsets.size(); ++i) {
        before += static_cast<char32_t>(g_utf8_get_char(text.c_str() + offsets[i]));
        if (i + 1 >= least && breaks_between(before, g_utf8_get_char(text.c_str() + offsets[i + 1])))
            breaks.push_back(offsets[i + 1]);
    }
    std::reverse(breaks.begin(), breaks.end());
    return breaks;
}

// How many of the lines that show open inside a phrase, not after a break
// the writer typed.
int breaks_inside_phrases(PangoLayout* layout, const std::string& text, int max_lines) {
    const std::vector<LineStart> starts = line_starts(layout);
    int inside = 0;
    for (std::size_t line = 1; line < starts.size() && line < static_cast<std::size_t>(max_lines); ++line) {
        if (!starts[line].typed && !is_phrase_break(text, static_cast<std::size_t>(starts[line].index))) ++inside;
    }
    return inside;
}

// How many phrase breaks of a line are tried, the nearest first: enough for
// a caption's phrases, and few enough that a line's tries, each settling
// the lines after it, stay a handful of layouts.
constexpr std::size_t kTriesPerLine = 2;

// Moves the breaks of one layout line by line. A move is kept where, with
// the lines after it settled the same way, fewer lines open inside a phrase
// than before: a later line may re-wrap into the middle of a word.
class PhraseBreaker {
public:
    PhraseBreaker(PangoLayout* layout, int max_lines)
        : layout_(layout), text_(pango_layout_get_text(layout)), max_lines_(max_lines),
          width_(pango_layout_get_width(layout)) {}

    // The lines from `first` on settled, starting from `joins`, which ends
    // as the attributes of the settled layout (the layout has them).
    void settle(int first, PangoPtr<PangoAttrList>& joins) {
        for (int line = first; line < max_lines_; ++line) {
            const std::vector<LineStart> starts = line_starts(layout_);
            if (static_cast<int>(starts.size()) > max_lines_ || line >= static_cast<int>(starts.size())) return;
            const LineStart start = starts[static_cast<std::size_t>(line)];
            const int from = starts[static_cast<std::size_t>(line) - 1].index;
            if (start.typed || start.index <= from || is_phrase_break(text_, static_cast<std::size_t>(start.index)))
                continue;
            const int allowed_width = std::max(width_, widest_line(layout_));
            const int inside_before = breaks_inside_phrases(layout_, text_, max_lines_);
            std::vector<int> tries = phrase_breaks_within(text_, from, start.index);
            tries.resize(std::min(tries.size(), kTriesPerLine));
            for (const int phrase_break : tries) {
                // No break after the phrase break up to Pango's: the line ends there.
                PangoPtr<PangoAttrList> joined = with_join(
                    joins.get(), phrase_break,
                    static_cast<int>(g_utf8_next_char(text_.c_str() + start.index) - text_.c_str()));
                pango_layout_set_attributes(layout_, joined.get());
                const std::vector<LineStart> moved = line_starts(layout_);
                // The text may take fewer lines with the join, never one opening there.
                if (static_cast<int>(moved.size()) <= max_lines_ && static_cast<int>(moved.size()) > line &&
                    moved[static_cast<std::size_t>(line)].index == phrase_break &&
                    widest_line(layout_) <= allowed_width) {
                    settle(line + 1, joined);
                    if (breaks_inside_phrases(layout_, text_, max_lines_) < inside_before &&
                        widest_line(layout_) <= allowed_width) {
                        joins = std::move(joined);
                        return;  // the lines after it are settled
                    }
                }
                pango_layout_set_attributes(layout_, joins.get());
            }
        }
    }

private:
    PangoLayout* layout_;
    std::string text_;
    int max_lines_;
    int width_;
};

}  // namespace

bool is_phrase_break(std::string_view text, std::size_t at) {
    if (at == 0 || at >= text.size()) return false;
    return breaks_between(characters(text.substr(0, at)), g_utf8_get_char(text.data() + at));
}

void prefer_phrase_breaks(PangoLayout* layout, int max_lines) {
    if (pango_layout_get_width(layout) < 0 || pango_layout_get_line_count(layout) < 2) return;
    // Where no break moves, the layout keeps the very attributes it came with.
    PangoAttrList* given = pango_layout_get_attributes(layout);
    const PangoPtr<PangoAttrList> original(given ? pango_attr_list_ref(given) : nullptr);
    PangoPtr<PangoAttrList> joins = copy_attributes(layout);
    PangoPtr<PangoAttrList> unchanged(pango_attr_list_copy(joins.get()));
    PhraseBreaker(layout, max_lines).settle(1, joins);
    if (pango_attr_list_equal(joins.get(), unchanged.get())) pango_layout_set_attributes(layout, original.get());
}

}  // namespace vistaloom
