// SPDX-License-Identifier: GPL-2.0-or-later
// Each caption look against the default: where the block stands, how large
// it is set, what is drawn around the words, the font, and vertical text in
// its column.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <tuple>
#include <string>
#include <vector>

#include "line_start_rules.h"
#include "slide_text_images.h"
#include "text_area.h"
#include "text_image.h"
#include "text_layout.h"
#include "vertical_text.h"

namespace vistaloom {
namespace {

// More than three lines at the default size.
const std::string kLong =
    "春の京都を歩きました。清水寺から二年坂、三年坂を抜けて八坂神社まで、桜がちょうど満開で、"
    "どこを見ても写真を撮りたくなる景色でした。";

CaptionStyle with_position(CaptionPosition position) {
    CaptionStyle style;
    style.position = position;
    return style;
}

int bottom_of(const CropRect& box) { return box.y + box.height; }
int right_of(const CropRect& box) { return box.x + box.width; }

bool inside(const CropRect& inner, const CropRect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && right_of(inner) <= right_of(outer) &&
           bottom_of(inner) <= bottom_of(outer);
}

TEST(CaptionStyle, TheDefaultIsTheCaptionAsItWas) {
    for (const std::string& caption : {std::string("京都にて"), kLong}) {
        const TextImage as_it_was = draw_text(set_caption(caption, 1080, 1920));
        EXPECT_EQ(draw_text(set_caption(caption, text_area(1080, 1920), CaptionStyle{})), as_it_was);
    }
}

TEST(CaptionStyle, TheBlockStandsAtTheBottomInTheMiddleOrAtTheTopOfTheFreeArea) {
    for (const auto& [width, height] : {std::pair{1080, 1920}, std::pair{1920, 1080}}) {
        const TextArea area = text_area(width, height);
        const CropRect& free = area.free;
        for (const std::string& caption : {std::string("京都にて"), kLong}) {
            SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) + " " + caption);
            const SetText bottom = set_caption(caption, area, with_position(CaptionPosition::bottom));
            const SetText middle = set_caption(caption, area, with_position(CaptionPosition::middle));
            const SetText top = set_caption(caption, area, with_position(CaptionPosition::top));
            for (const SetText* set : {&bottom, &middle, &top}) {
                EXPECT_TRUE(inside(set->bounds, free));
                // Across, the lines stay centred wherever the block stands.
                EXPECT_NEAR(set->bounds.x + set->bounds.width / 2, free.x + free.width / 2, set->size / 4);
                EXPECT_EQ(set->size, bottom.size);
                EXPECT_EQ(line_count(*set), line_count(bottom));
            }
            EXPECT_EQ(bottom_of(bottom.bounds), bottom_of(free));
            EXPECT_EQ(top.bounds.y, free.y);
            EXPECT_NEAR(middle.bounds.y + middle.bounds.height / 2, free.y + free.height / 2, 2);
        }
    }
}

TEST(CaptionStyle, SizesAreSmallerAndLargerThanMediumAndShrinkToThreeQuarters) {
    const TextArea area = text_area(1080, 1920);
    struct Case {
        CaptionSize size;
        int pixels;    // 4.5 %, 6 % and 8 % of 1080
        int smallest;  // a long caption shrinks no further
    };
    for (const Case& c : {Case{CaptionSize::small, 49, 37}, Case{CaptionSize::medium, 65, 49},
                          Case{CaptionSize::large, 86, 65}}) {
        SCOPED_TRACE(std::string(name_of(c.size)));
        CaptionStyle style;
        style.size = c.size;
        EXPECT_EQ(set_caption("京都にて", area, style).size, c.pixels);
        const SetText long_one = set_caption(kLong, area, style);
        EXPECT_LT(long_one.size, c.pixels);
        EXPECT_GE(long_one.size, c.smallest);
        EXPECT_LE(line_count(long_one), 3);
        EXPECT_TRUE(inside(long_one.bounds, area.free));
    }
}

struct Pixels {
    int shown = 0;        // alpha over 0
    int dark_solid = 0;   // opaque and near black: the outline
    int translucent_black = 0;  // black at the band's alpha, neither glyph nor edge
};

Pixels count(const TextImage& image) {
    Pixels pixels;
    const std::vector<std::uint8_t> rgba = image.rgba();
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        const int red = rgba[i], alpha = rgba[i + 3];
        if (alpha > 0) ++pixels.shown;
        if (alpha == 255 && red < 60) ++pixels.dark_solid;
        if (red == 0 && std::abs(alpha - 140) <= 1) ++pixels.translucent_black;
    }
    return pixels;
}

TEST(CaptionStyle, EachLookDrawsItsOwnEdgeAroundTheWords) {
    const TextArea area = text_area(1080, 1920);
    const auto drawn = [&](CaptionLook look) {
        CaptionStyle style;
        style.look = look;
        return draw_text(set_caption("京都にて", area, style));
    };
    const TextImage shadow = drawn(CaptionLook::shadow);
    const TextImage outline = drawn(CaptionLook::outline);
    const TextImage band = drawn(CaptionLook::band);
    const Pixels with_shadow = count(shadow), with_outline = count(outline), with_band = count(band);
    const int box_pixels = band.box.width * band.box.height;

    // The band: black at 55 % behind the whole line, the words plain on it.
    EXPECT_GT(with_band.shown, box_pixels * 2 / 3);
    EXPECT_GT(with_band.translucent_black, box_pixels / 2);
    EXPECT_EQ(with_band.dark_solid, 0);
    EXPECT_EQ(with_shadow.translucent_black, 0);
    // The thick outline: more solid dark around the glyphs than the shadow
    // look's, and nothing soft beyond it, so its box is the tighter.
    EXPECT_GT(with_outline.dark_solid, with_shadow.dark_solid * 13 / 10);
    EXPECT_LT(outline.box.width, shadow.box.width);
    EXPECT_LT(with_outline.shown - with_outline.dark_solid, with_shadow.shown - with_shadow.dark_solid);
}

// The font's family of every run of a set text.
std::vector<std::string> families(const SetText& set) {
    std::vector<std::string> names;
    PangoLayoutIter* iter = pango_layout_get_iter(set.layout.get());
    do {
        const PangoLayoutRun* run = pango_layout_iter_get_run_readonly(iter);
        if (!run) continue;
        PangoFontDescription* font = pango_font_describe(run->item->analysis.font);
        names.emplace_back(pango_font_description_get_family(font));
        pango_font_description_free(font);
    } while (pango_layout_iter_next_run(iter));
    pango_layout_iter_free(iter);
    return names;
}

TEST(CaptionStyle, MinchoIsSetInTheSerifFont) {
    const TextArea area = text_area(1080, 1920);
    CaptionStyle mincho;
    mincho.font = CaptionFont::mincho;
    const SetText gothic_set = set_caption("京都にて", area, CaptionStyle{});
    const SetText mincho_set = set_caption("京都にて", area, mincho);
    const auto all_in = [](const std::vector<std::string>& names, const std::string& family) {
        return !names.empty() && std::ranges::all_of(names, [&](const std::string& name) { return name == family; });
    };
    EXPECT_TRUE(all_in(families(gothic_set), "Noto Sans CJK JP"));
    // Installed with the package: no other font standing in for it.
    EXPECT_TRUE(all_in(families(mincho_set), "Noto Serif CJK JP"));
    EXPECT_NE(draw_text(mincho_set).pixels, draw_text(gothic_set).pixels);
}

// The lowest row of the image that has ink in the columns [from, to) of its box.
int lowest_ink(const TextImage& image, int from, int to) {
    const std::vector<std::uint8_t> rgba = image.rgba();
    int lowest = -1;
    for (int y = 0; y < image.box.height; ++y) {
        for (int x = from; x < to; ++x) {
            // White: a glyph's own pixels, not its outline or shadow.
            const std::size_t at = 4 * (static_cast<std::size_t>(y) * image.box.width + x);
            if (rgba[at + 3] == 255 && rgba[at] > 200) lowest = y;
        }
    }
    return lowest;
}

TEST(CaptionStyle, VerticalTextRunsDownInColumnsFromTheRightOfTheFreeArea) {
    const TextArea area = text_area(1080, 1920);
    CaptionStyle vertical;
    vertical.direction = CaptionDirection::vertical;
    vertical.position = CaptionPosition::top;
    // A first column of one character, a second of ten.
    const SetText set = set_caption("あ\nいろはにほへとちりぬ", area, vertical);
    ASSERT_TRUE(set.vertical);
    EXPECT_EQ(line_count(set), 2);
    EXPECT_EQ(right_of(set.bounds), right_of(area.free));
    EXPECT_EQ(set.bounds.y, area.free.y);
    EXPECT_GT(set.bounds.height, 2 * set.bounds.width);  // a tall, narrow block
    const TextImage image = draw_text(set);
    const int half = image.box.width / 2;
    // The first column, on the right, ends after one character; the second,
    // left of it, runs on down.
    EXPECT_LT(lowest_ink(image, half, image.box.width), 2 * set.size);
    EXPECT_GT(lowest_ink(image, 0, half), 8 * set.size);

    // A long one: three columns at most, each as long as the free area is high.
    const SetText long_one = set_caption(kLong, area, vertical);
    EXPECT_LE(line_count(long_one), 3);
    EXPECT_TRUE(inside(long_one.bounds, area.free));
    EXPECT_GT(long_one.bounds.height, area.free.height * 9 / 10);
    // Kinsoku kept down the columns: none opens with a closing mark.
    const char* words = pango_layout_get_text(long_one.layout.get());
    for (const GSList* item = pango_layout_get_lines_readonly(long_one.layout.get())->next; item; item = item->next) {
        const auto* column = static_cast<const PangoLayoutLine*>(item->data);
        EXPECT_FALSE(may_not_open_line(g_utf8_get_char(words + column->start_index))) << words + column->start_index;
    }
    for (const CaptionPosition position : {CaptionPosition::middle, CaptionPosition::bottom}) {
        vertical.position = position;
        const SetText placed = set_caption("京都にて", area, vertical);
        EXPECT_EQ(right_of(placed.bounds), right_of(area.free));
        if (position == CaptionPosition::bottom) {
            EXPECT_EQ(bottom_of(placed.bounds), bottom_of(area.free));
        }
    }
}

TEST(CaptionStyle, VerticalTextSetsShortNumbersAndEllipsesUpright) {
    struct Case {
        std::string typed;
        std::string set;
    };
    const Case cases[] = {
        {"8月3日", "８月３日"},
        {"21時〜", "２１時〜"},
        {"2026年", "2026年"},       // four digits lie on their side
        {"F1 GP 12", "F1 GP １２"},  // digits in a Latin word stay with it
        {"まさか…‥", "まさか︙︰"},
    };
    for (const Case& c : cases) EXPECT_EQ(vertical_forms(c.typed), c.set) << c.typed;

    for (const char* side : {"A", "z", "7", "!", "é", "Ж", "—", "〜"}) {
        EXPECT_TRUE(lies_on_its_side(g_utf8_get_char(side))) << side;
    }
    for (const char* upright : {"あ", "ア", "京", "、", "「", "ー", "８", "🌸", "…"}) {
        EXPECT_FALSE(lies_on_its_side(g_utf8_get_char(upright))) << upright;
    }
}

// The date stamp keeps its corner; a caption at the top starts below it.
TEST(CaptionStyle, ACaptionAtTheTopStandsBelowTheDateStamp) {
    SlideText text{"京都にて", "2023年4月1日", with_position(CaptionPosition::top)};
    const std::vector<TextImage> images = slide_text_images(text, 1080, 1920);
    ASSERT_EQ(images.size(), 2u);
    const TextImage& caption = images[0];
    const TextImage& date = images[1];
    EXPECT_GE(caption.box.y, bottom_of(date.box));
    const CropRect alone = slide_text_images(SlideText{"", "2023年4月1日"}, 1080, 1920).at(0).box;
    EXPECT_EQ(std::tie(date.box.x, date.box.y, date.box.width, date.box.height),
              std::tie(alone.x, alone.y, alone.width, alone.height));
}

}  // namespace
}  // namespace vistaloom
