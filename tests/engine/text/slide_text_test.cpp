// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <cstring>
#include <future>
#include <string>
#include <vector>

#include <vistaloom/slide_text.h>
#include "slide_text_images.h"
#include "support/test_images.h"

namespace vistaloom {
namespace {

TEST(SlideText, WithoutWordsTheFrameIsLeftAsItIs) {
    const FramePtr frame = test_support::photo_like_frame(3);
    for (const SlideText& text : {SlideText{}, SlideText{" \n\t\u3000", ""}, SlideText{"", "\r\n"}}) {
        EXPECT_EQ(draw_slide_text(frame, text), frame);  // the very same frame, not a copy
    }
}

TEST(SlideText, WordsChangeOnlyTheirOwnBoxes) {
    const FramePtr frame = test_support::photo_like_frame(4);
    const SlideText text{"京都にて🌸", "2023年4月1日"};
    const std::vector<TextImage> images = slide_text_images(text, frame->width(), frame->height());
    ASSERT_EQ(images.size(), 2u);
    const FramePtr drawn = draw_slide_text(frame, text);
    ASSERT_NE(drawn, frame);
    const auto in_a_box = [&](int x, int y) {
        for (const TextImage& image : images) {
            const CropRect& box = image.box;
            if (x >= box.x && x < box.x + box.width && y >= box.y && y < box.y + box.height) return true;
        }
        return false;
    };
    long changed_inside = 0, changed_outside = 0;
    for (int y = 0; y < frame->height(); ++y) {
        for (int x = 0; x < frame->width(); ++x) {
            const bool changed = std::memcmp(frame->data() + y * frame->stride() + 3 * x,
                                             drawn->data() + y * drawn->stride() + 3 * x, 3) != 0;
            (in_a_box(x, y) ? changed_inside : changed_outside) += changed;
        }
    }
    EXPECT_EQ(changed_outside, 0);
    EXPECT_GT(changed_inside, 5000);
}

// Frames are made on a pool of threads, each slide's text on whichever
// thread loads it: text set on several threads at once comes out as on one.
TEST(SlideText, SetOnSeveralThreadsAtOnceAsOnOne) {
    const std::vector<SlideText> slides = {
        {"京都にて", "2023年4月1日"},
        {"桜🌸と富士山🗻、最高の一日でした！", ""},
        {"Kyoto 2023 京都の秋、紅葉がきれいでした。Beautiful autumn leaves!", "2019年12月31日"},
        {"一行目\n二行目", ""},
    };
    std::vector<std::vector<TextImage>> alone;
    for (const SlideText& slide : slides) alone.push_back(slide_text_images(slide, 1080, 1920));

    std::vector<std::future<std::vector<std::vector<TextImage>>>> runs;
    for (int thread = 0; thread < 4; ++thread) {
        runs.push_back(std::async(std::launch::async, [&slides] {
            std::vector<std::vector<TextImage>> made;
            for (int round = 0; round < 3; ++round) {
                made.clear();
                for (const SlideText& slide : slides) made.push_back(slide_text_images(slide, 1080, 1920));
            }
            return made;
        }));
    }
    for (auto& run : runs) {
        const std::vector<std::vector<TextImage>> made = run.get();
        ASSERT_EQ(made.size(), alone.size());
        for (std::size_t i = 0; i < made.size(); ++i) {
            ASSERT_EQ(made[i].size(), alone[i].size());
            for (std::size_t k = 0; k < made[i].size(); ++k) {
                EXPECT_TRUE(made[i][k] == alone[i][k]) << slides[i].caption;
            }
        }
    }
}

// The words a player shows on its smaller canvas are the video's, scaled:
// set for the video's canvas and drawn smaller, they keep its lines, its
// size and its cut, where set anew for the smaller canvas (whose font size
// rounds differently against its width) a line can break elsewhere.
TEST(SlideText, DrawnSmallerKeepsTheLinesOfTheCanvasItWasSetFor) {
    const struct {
        int width, height;    // the video's canvas
        int small_width, small_height;
    } canvases[] = {{1080, 1920, 540, 960}, {1080, 1350, 540, 674}, {1920, 1080, 960, 540}};
    const SlideText texts[] = {
        {"The dunes at dawn, a long caption that will wrap over lines", "2023年4月1日"},
        {"桜🌸と富士山🗻、最高の一日でした！「京都」の秋、紅葉がきれいでした。", ""},
        {std::string(60, 'w') + " 長い長い長い長い長い長い長い長い長い長い長い長い長い長い長い長い", ""},
    };
    const auto coverage = [](const TextImage& image) {
        const std::vector<std::uint8_t> rgba = image.rgba();
        double sum = 0;
        for (std::size_t i = 3; i < rgba.size(); i += 4) sum += rgba[i];
        return sum;
    };
    bool lines_would_differ = false;
    for (const auto& canvas : canvases) {
        const double sx = static_cast<double>(canvas.small_width) / canvas.width;
        const double sy = static_cast<double>(canvas.small_height) / canvas.height;
        for (const SlideText& text : texts) {
            const std::vector<TextImage> video = slide_text_images(text, canvas.width, canvas.height);
            const std::vector<TextImage> player = slide_text_images(
                text, canvas.width, canvas.height, canvas.small_width, canvas.small_height);
            ASSERT_EQ(player.size(), video.size()) << text.caption;
            for (std::size_t i = 0; i < video.size(); ++i) {
                const CropRect& big = video[i].box;
                const CropRect& box = player[i].box;
                SCOPED_TRACE(text.caption + " on " + std::to_string(canvas.width));
                // The same box scaled, to the pixel it is rounded out to.
                EXPECT_NEAR(box.x, big.x * sx, 1.0);
                EXPECT_NEAR(box.y, big.y * sy, 1.0);
                EXPECT_NEAR(box.x + box.width, (big.x + big.width) * sx, 1.0);
                EXPECT_NEAR(box.y + box.height, (big.y + big.height) * sy, 1.0);
                // The same ink, scaled.
                EXPECT_NEAR(coverage(player[i]), coverage(video[i]) * sx * sy, 0.04 * coverage(player[i]));
            }
            const std::vector<TextImage> anew = slide_text_images(text, canvas.small_width, canvas.small_height);
            if (!anew.empty() && std::abs(anew[0].box.width - video[0].box.width * sx) > 4) {
                lines_would_differ = true;
            }
        }
    }
    // The captions are ones that show the difference.
    EXPECT_TRUE(lines_would_differ);
}

}  // namespace
}  // namespace vistaloom
