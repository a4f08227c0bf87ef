// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <string>

#include <vistaloom/caption_text.h>

namespace vistaloom {
namespace {

using namespace std::string_literals;

TEST(CaptionText, CleaningKeepsLineBreaksAndDropsOtherControls) {
    struct Case {
        std::string raw;
        std::string clean;
    };
    const Case cases[] = {
        {"京都にて", "京都にて"},
        {"一行目\n二行目", "一行目\n二行目"},
        {"一行目\r\n二行目\r三行目", "一行目\n二行目\n三行目"},
        {"a\u2028b\u2029c\u0085d", "a\nb\nc\nd"},
        {"tab\there\x1b[31mred\x7f\u009b!", "tabhere[31mred!"},
        {"nul\0inside"s, "nulinside"},
        {"  \u3000\n京都\n \u3000 ", "京都"},
        {"\n\n\t\r\n", ""},
        {"emoji 🌸 and ZWJ 👨‍👩‍👧 stay", "emoji 🌸 and ZWJ 👨‍👩‍👧 stay"},
    };
    for (const Case& c : cases) EXPECT_EQ(clean_caption(c.raw), c.clean) << c.raw;
}

TEST(CaptionText, InvalidUtf8BecomesReplacementCharacters) {
    const std::string replacement = "\uFFFD";
    struct Case {
        std::string raw;
        std::string clean;
        bool well_formed = false;
    };
    const Case cases[] = {
        {"a\xFF" "b", "a" + replacement + "b"},                         // never a UTF-8 byte
        {"\xC0\xAF", replacement + replacement},                        // overlong '/'
        {"\xE0\x80\xAF", replacement + replacement + replacement},      // overlong, three bytes
        {"\xED\xA0\x80", replacement + replacement + replacement},      // a surrogate
        {"\xF4\x90\x80\x80", replacement + replacement + replacement + replacement},  // above U+10FFFF
        {"\xE4\xBA", replacement},                                      // cut short at the end
        {"\xE4\xBA" "x", replacement + "x"},                            // cut short before ASCII
        {"\xEF\xBF\xBF", replacement, true},                            // the noncharacter U+FFFF
        {"\x80\x80", replacement + replacement},                        // lone trailing bytes
        {"京都 🌸 \uFFFD", "京都 🌸 \uFFFD", true},                        // a replacement of its own
    };
    for (const Case& c : cases) {
        EXPECT_EQ(clean_caption(c.raw), c.clean);
        EXPECT_EQ(is_utf8(c.raw), c.well_formed) << c.clean;
    }
}

TEST(CaptionText, LengthCountsCharactersOfTheCleanedText) {
    const auto repeat = [](const std::string& piece, int times) {
        std::string text;
        for (int i = 0; i < times; ++i) text += piece;
        return text;
    };
    struct Case {
        std::string text;
        std::size_t length;
        bool too_long;
    };
    const Case cases[] = {
        {repeat("あ", 200), 200, false},           // 600 bytes, 200 characters
        {repeat("あ", 201), 201, true},
        {repeat("a", 200) + "\t\t\t", 200, false},  // dropped controls do not count
        {repeat("🌸", 201), 201, true},             // four bytes each
        {repeat("a", 199) + "\xFF", 200, false},    // a bad byte counts as its replacement
        {"", 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(caption_length(c.text), c.length);
        EXPECT_EQ(caption_too_long(c.text), c.too_long) << c.length;
    }
}

}  // namespace
}  // namespace vistaloom
