// SPDX-License-Identifier: GPL-2.0-or-later
#include "vertical_text.h"

namespace vistaloom {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_latin(char c) { return is_digit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

constexpr std::size_t kLongestUpright = 2;

bool between(gunichar c, gunichar first, gunichar last) { return c >= first && c <= last; }

}  // namespace

bool lies_on_its_side(gunichar c) {
    // The wave dashes, whose vertical forms the fonts leave lying.
    if (c == U'〜' || c == U'～') return true;
    if (between(c, 0x20, 0x7E) || between(c, 0xA0, 0x36F) || between(c, 0x370, 0x52F) ||
        between(c, 0x1E00, 0x1FFF)) {
        return true;
    }
    // General punctuation, but for the ellipses and double marks Japanese
    // sets upright and the joiners and marks that hold an emoji together.
    if (between(c, 0x2010, 0x2027)) return c != 0x2025 && c != 0x2026;
    if (between(c, 0x2030, 0x205E)) return c != 0x203C && !between(c, 0x2047, 0x2049);
    return false;
}

PangoPtr<PangoAttrList> vertical_attributes(std::string_view text) {
    PangoPtr<PangoAttrList> attributes(pango_attr_list_new());
    const char* begin = text.data();
    const char* end = begin + text.size();
    for (const char* at = begin; at < end;) {
        if (!lies_on_its_side(g_utf8_get_char(at))) {
            at = g_utf8_next_char(at);
            continue;
        }
        const char* run_end = at;
        while (run_end < end && lies_on_its_side(g_utf8_get_char(run_end))) run_end = g_utf8_next_char(run_end);
        PangoAttribute* side = pango_attr_gravity_new(PANGO_GRAVITY_SOUTH);
        side->start_index = static_cast<guint>(at - begin);
        side->end_index = static_cast<guint>(run_end - begin);
        pango_attr_list_insert(attributes.get(), side);
        at = run_end;
    }
    return attributes;
}

std::string vertical_forms(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        if (text.substr(at).starts_with("…")) {
            out += VERTICAL_ELLIPSIS;
            at += std::string_view("…").size();
            continue;
        }
        if (text.substr(at).starts_with("‥")) {
            out += "︰";
            at += std::string_view("‥").size();
            continue;
        }
        if (!is_latin(text[at])) {
            out += text[at++];
            continue;
        }
        std::size_t end = at;
        bool digits_only = true;
        for (; end < text.size() && is_latin(text[end]); ++end) digits_only = digits_only && is_digit(text[end]);
        if (digits_only && end - at <= kLongestUpright) {
            // U+FF10 FULLWIDTH DIGIT ZERO onwards: EF BC 90 ...
            for (std::size_t i = at; i < end; ++i) {
                out += "\xEF\xBC";
                out += static_cast<char>(0x90 + (text[i] - '0'));
            }
        } else {
            out.append(text.substr(at, end - at));
        }
        at = end;
    }
    return out;
}

}  // namespace vistaloom
