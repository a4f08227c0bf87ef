// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "line_start_rules.h"
#include "text_area.h"
#include "text_image.h"
#include "text_layout.h"

namespace vistaloom {
namespace {

struct Canvas {
    int width;
    int height;
    CropRect free;  // where apps leave the picture uncovered
};

// 9:16 as the short-video apps show it; the other shapes keep 5 % at the
// sides and the top and 10 % at the bottom.
const Canvas kCanvases[] = {
    {1080, 1920, {120, 270, 840, 980}},
    {1080, 1350, {54, 68, 972, 1147}},
    {1080, 1080, {54, 54, 972, 918}},
    {1920, 1080, {96, 54, 1728, 918}},
};

std::string describe(const Canvas& canvas) {
    return std::to_string(canvas.width) + "x" + std::to_string(canvas.height);
}

struct Line {
    std::string text;
    bool after_typed_break;  // the writer's own line break opens it
};

std::vector<Line> lines_of(const SetText& set) {
    std::vector<Line> lines;
    const char* text = pango_layout_get_text(set.layout.get());
    for (const GSList* item = pango_layout_get_lines_readonly(set.layout.get()); item; item = item->next) {
        const auto* line = static_cast<const PangoLayoutLine*>(item->data);
        lines.push_back({std::string(text + line->start_index, static_cast<std::size_t>(line->length)),
                         static_cast<bool>(line->is_paragraph_start)});
    }
    return lines;
}

bool inside(const CropRect& inner, const CropRect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

std::string repeat(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

// Four lines at the full size, three when set a little smaller.
const std::string kShrinkingJapanese = "春の京都を歩きました。清水寺から二年坂、三年坂を抜けて八坂神社まで、桜が満開でした。";
// More than three lines at any size.
const std::string kLongJapanese =
    "春の京都を歩きました。清水寺から二年坂、三年坂を抜けて八坂神社まで、桜がちょうど満開で、"
    "どこを見ても写真を撮りたくなる景色でした。夕方には鴨川沿いでひと休み。";

// The caption as it reads: without the zero-width spaces the line-start
// rules may add.
std::string visible_text(const SetText& set) {
    std::string text = pango_layout_get_text(set.layout.get());
    for (std::size_t at; (at = text.find("\u200B")) != std::string::npos;) text.erase(at, 3);
    return text;
}

TEST(CaptionLayout, EveryKindOfCaptionStaysInTheFreeAreaOfEveryCanvas) {
    struct Case {
        std::string caption;
        bool can_keep_marks_off_line_starts = true;
    };
    const Case cases[] = {
        {"京都にて"},
        {kShrinkingJapanese},
        {kLongJapanese},
        {"桜🌸と富士山🗻、最高の一日でした！👨‍👩‍👧"},
        {"京都にて\n2023年 春"},
        {"一行目\n二行目\n三行目\n四行目"},
        {"Kyoto 2023 京都の秋、紅葉がきれいでした。Beautiful autumn leaves, wonderful day!"},
        {"Supercalifragilisticexpialidocious！とても楽しかった。"},
        {"Supercalifragilisticexpialidociousッ！ーとても楽しかった。"},
        {repeat("ー", 120), false},  // nothing but marks: yet no line may overflow
    };
    for (const Canvas& canvas : kCanvases) {
        const TextArea area = text_area(canvas.width, canvas.height);
        for (const auto& [caption, can_keep_marks_off_line_starts] : cases) {
            SCOPED_TRACE(describe(canvas) + ": " + caption);
            const SetText set = set_caption(caption, canvas.width, canvas.height);
            ASSERT_FALSE(set.empty());
            EXPECT_TRUE(inside(set.bounds, canvas.free))
                << set.bounds.x << "," << set.bounds.y << " " << set.bounds.width << "x" << set.bounds.height;
            EXPECT_EQ(set.bounds.y + set.bounds.height, canvas.free.y + canvas.free.height);
            const int centre = set.bounds.x + set.bounds.width / 2;
            EXPECT_NEAR(centre, canvas.free.x + canvas.free.width / 2, set.size / 4);
            EXPECT_GE(set.size, area.smallest_caption_size);
            EXPECT_LE(set.size, area.caption_size);

            const std::vector<Line> lines = lines_of(set);
            EXPECT_LE(lines.size(), 3u);
            for (std::size_t i = 1; i < lines.size() && can_keep_marks_off_line_starts; ++i) {
                if (lines[i].after_typed_break || lines[i].text.empty()) continue;
                EXPECT_FALSE(may_not_open_line(g_utf8_get_char(lines[i].text.c_str())))
                    << "line " << i + 1 << " opens with a mark: " << lines[i].text;
            }

            const TextImage image = draw_text(set);
            EXPECT_EQ(image.box.x, set.bounds.x);
            EXPECT_EQ(image.box.y, set.bounds.y);
            EXPECT_EQ(image.box.width, set.bounds.width);
            EXPECT_EQ(image.box.height, set.bounds.height);
        }
    }
}

TEST(CaptionLayout, LongTextShrinksFirstThenEndsInAnEllipsis) {
    const TextArea area = text_area(1080, 1920);
    ASSERT_EQ(area.caption_size, 65);  // 6 % of 1080
    ASSERT_EQ(area.smallest_caption_size, 49);  // 4.5 %, rounded up
    constexpr int kBetween = 0;  // shrunk: smaller than 65, larger than 49
    struct Case {
        std::string caption;
        int size;
        int lines;
        bool cut;
    };
    const Case cases[] = {
        {"京都にて", 65, 1, false},
        {kShrinkingJapanese, kBetween, 3, false},
        {kLongJapanese, 49, 3, true},
        {"一行目\n二行目\n三行目\n四行目", 49, 3, true},  // four typed lines: no size holds them
        // Past 200 characters the text is cut even where it would fit: one
        // letter under 250 accents.
        {std::string("a").append(repeat("\u0301", 250)), 65, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        const SetText set = set_caption(c.caption, 1080, 1920);
        if (c.size == kBetween) {
            EXPECT_LT(set.size, 65);
            EXPECT_GT(set.size, 49);
        } else {
            EXPECT_EQ(set.size, c.size);
        }
        EXPECT_EQ(line_count(set), c.lines);
        const std::string shown = visible_text(set);
        if (!c.cut) {
            EXPECT_EQ(shown, c.caption);
            continue;
        }
        ASSERT_TRUE(shown.ends_with("…")) << shown;
        // What shows is the text's own beginning.
        const std::string kept = shown.substr(0, shown.size() - std::string("…").size());
        EXPECT_EQ(c.caption.rfind(kept, 0), 0u) << kept;
        EXPECT_LT(kept.size(), c.caption.size());
    }
}

TEST(CaptionLayout, NothingToSetGivesNoLayout) {
    for (const std::string& caption : {std::string(), std::string(" \n\t\u3000"), std::string("\x01\x02")}) {
        EXPECT_TRUE(set_caption(caption, 1080, 1920).empty());
        EXPECT_TRUE(draw_text(set_caption(caption, 1080, 1920)).empty());
    }
    EXPECT_TRUE(set_caption("京都", 0, 0).empty());
}

TEST(DateStampLayout, SitsAtTheTopLeftOfTheFreeAreaOnOneLine) {
    for (const Canvas& canvas : kCanvases) {
        SCOPED_TRACE(describe(canvas));
        const SetText set = set_date_stamp("2023年4月1日", canvas.width, canvas.height);
        ASSERT_FALSE(set.empty());
        EXPECT_EQ(set.size, 38);  // 3.5 % of the short side, 1080
        EXPECT_EQ(line_count(set), 1);
        EXPECT_EQ(set.bounds.x, canvas.free.x);
        EXPECT_EQ(set.bounds.y, canvas.free.y);
        EXPECT_TRUE(inside(set.bounds, canvas.free));
    }
}

// The colour of a drawn pixel, undoing the premultiplication.
struct Colour {
    int red, green, blue, alpha;
    int chroma() const { return std::max({red, green, blue}) - std::min({red, green, blue}); }
};

std::vector<Colour> opaque_pixels(const TextImage& image) {
    std::vector<Colour> pixels;
    const std::vector<std::uint8_t> rgba = image.rgba();
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        const int alpha = rgba[i + 3];
        if (alpha < 250) continue;
        pixels.push_back({rgba[i] * 255 / alpha, rgba[i + 1] * 255 / alpha, rgba[i + 2] * 255 / alpha, alpha});
    }
    return pixels;
}

TEST(CaptionImage, EmojiKeepTheirColoursAndTextIsWhiteOnDark) {
    const std::vector<Colour> emoji = opaque_pixels(draw_text(set_caption("🌸🍣", 1080, 1920)));
    const auto coloured = std::count_if(emoji.begin(), emoji.end(), [](const Colour& c) { return c.chroma() > 80; });
    EXPECT_GT(coloured, 500) << "the emoji came out without colour";

    const std::vector<Colour> text = opaque_pixels(draw_text(set_caption("京都にて", 1080, 1920)));
    ASSERT_FALSE(text.empty());
    EXPECT_TRUE(std::all_of(text.begin(), text.end(), [](const Colour& c) { return c.chroma() <= 2; }));
    const auto white = std::count_if(text.begin(), text.end(), [](const Colour& c) { return c.red > 245; });
    const auto dark = std::count_if(text.begin(), text.end(), [](const Colour& c) { return c.red < 40; });
    EXPECT_GT(white, 1000);
    EXPECT_GT(dark, 1000) << "no outline";
}

}  // namespace
}  // namespace vistaloom
