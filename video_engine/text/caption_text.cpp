// SPDX-License-Identifier: GPL-2.0-or-later
#include <vistaloom/caption_text.h>

#include <algorithm>
#include <optional>

namespace vistaloom {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kNextLine = 0x85;
constexpr char32_t kLineSeparator = 0x2028;
constexpr char32_t kParagraphSeparator = 0x2029;
constexpr char32_t kIdeographicSpace = 0x3000;

// The character starting at text[i], with i moved past it. A byte sequence
// that is not well-formed UTF-8 (Unicode's table 3-7: no overlong forms, no
// surrogates, nothing above U+10FFFF) gives none, with i moved past the
// longest start of a well-formed sequence, at least one byte.
std::optional<char32_t> next_character(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned lead = byte(i++);
    if (lead < 0x80) return lead;
    int trail = 0;
    char32_t value = 0;
    unsigned low = 0x80, high = 0xBF;  // the range of the first trailing byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        trail = 1;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        trail = 2;
        value = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;   // overlong
        if (lead == 0xED) high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        trail = 3;
        value = lead & 0x07;
        if (lead == 0xF0) low = 0x90;   // overlong
        if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
    } else {
        return std::nullopt;
    }
    for (int k = 0; k < trail; ++k) {
        if (i >= text.size() || byte(i) < low || byte(i) > high) return std::nullopt;
        value = value << 6 | (byte(i) & 0x3F);
        low = 0x80;
        high = 0xBF;
        ++i;
    }
    return value;
}

bool is_noncharacter(char32_t c) { return (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE; }

bool is_control(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Whether the UTF-8 text ends in a character that is trimmed from the ends.
std::size_t trimmed_at_end(std::string_view text) {
    if (text.ends_with(' ') || text.ends_with('\n')) return 1;
    if (text.ends_with("\u3000")) return 3;
    return 0;
}

}  // namespace

std::string clean_caption(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t c = next_character(text, i).value_or(kReplacement);
        if (c == '\r' && i < text.size() && text[i] == '\n') continue;  // CR LF: one break, the LF
        if (c == '\r' || c == kNextLine || c == kLineSeparator || c == kParagraphSeparator) c = '\n';
        if (is_noncharacter(c)) c = kReplacement;
        if (c != '\n' && is_control(c)) continue;
        if (out.empty() && (c == ' ' || c == '\n' || c == kIdeographicSpace)) continue;
        append_utf8(out, c);
    }
    while (const std::size_t n = trimmed_at_end(out)) out.resize(out.size() - n);
    return out;
}

bool is_utf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        if (!next_character(text, i)) return false;
    }
    return true;
}

std::size_t caption_length(std::string_view text) {
    const std::string clean = clean_caption(text);
    // Valid UTF-8: every byte but a trailing one starts a character.
    return static_cast<std::size_t>(std::count_if(clean.begin(), clean.end(), [](char byte) {
        return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
    }));
}

bool caption_too_long(std::string_view text) { return caption_length(text) > MAX_CAPTION_CHARACTERS; }

bool card_text_too_long(std::string_view text) { return caption_length(text) > MAX_CARD_CHARACTERS; }

}  // namespace vistaloom
