// SPDX-License-Identifier: GPL-2.0-or-later
// The title and end cards in the plan: slides of words over a darkened,
// blurred copy of the cover and of the last slide, held the cards' seconds
// and joined as slides are; and every slide's words kept inside the free
// area of the destination the video is made for.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <vistaloom/destination.h>
#include <vistaloom/frame_source.h>
#include <vistaloom/slideshow_plan.h>
#include "plan_on_canvas.h"
#include "planned_video.h"
#include "slide_text_images.h"
#include "support/exif_files.h"
#include "support/test_images.h"

namespace vistaloom {
namespace {

using namespace test_support;

constexpr CanvasSize kCanvas{216, 384};

// Two photos taken on 30 December and 2 January, and one without a date.
struct Photos {
    ImageFiles files;
    std::string december = files.write("december.jpg", jpeg_with_exif(jpeg_of(photo_like_qimage(400, 300)),
                                                                      exif_date_block("2025:12:30 10:00:00")));
    std::string january = files.write("january.jpg", jpeg_with_exif(jpeg_of(photo_like_qimage(300, 400)),
                                                                    exif_date_block("2026:01:02 21:00:00")));
    std::string undated = files.save(photo_like_qimage(250, 250), "undated.png");
};

Slideshow slideshow_of(const std::vector<std::string>& paths) {
    Slideshow show;
    for (const std::string& path : paths) show.slides.push_back({path, std::nullopt, {}});
    show.seconds_per_slide = 1;
    show.seed = 5;
    return show;
}

// The mean of every value of a picture, and of how far each value is from
// its right-hand neighbour's: a blurred picture has far less of the latter.
struct Picture {
    double brightness = 0;
    double detail = 0;
};

Picture picture_of(const Frame& frame) {
    Picture picture;
    double values = 0, steps = 0;
    for (int y = 0; y < frame.height(); ++y) {
        const std::uint8_t* row = frame.view().row(y);
        for (int x = 0; x < 3 * frame.width(); ++x) {
            picture.brightness += row[x];
            ++values;
            if (x + 3 < 3 * frame.width()) {
                picture.detail += std::abs(row[x + 3] - row[x]);
                ++steps;
            }
        }
    }
    picture.brightness /= values;
    picture.detail /= steps;
    return picture;
}

TEST(CardSlides, OpenAndEndTheVideoOverItsFirstAndLastPictures) {
    const Photos photos;
    Slideshow show = slideshow_of({photos.december, photos.undated, photos.january});
    show.cover = 1;  // the undated photo opens the video
    show.cards = {"冬休み", "", true, "おわり", 2};
    const SlideshowPlan planned = plan_on_canvas(show, kCanvas, nullptr, nullptr);
    const PlannedVideo& video = planned.video();
    const RenderPlan& choices = planned.choices();

    ASSERT_EQ(video.slides.size(), 5u);
    const PlannedSlide& opening = video.slides.front();
    const PlannedSlide& ending = video.slides.back();
    EXPECT_EQ(opening.card, CardKind::opening);
    EXPECT_EQ(ending.card, CardKind::ending);
    // Over the cover, and over the slide the video ends on.
    EXPECT_EQ(opening.list_row, 1u);
    EXPECT_EQ(ending.list_row, 2u);
    for (const auto& [card, over] : {std::pair{&opening, &video.slides[1]}, std::pair{&ending, &video.slides[3]}}) {
        const Picture shown = picture_of(*card->fitted.frame), photo = picture_of(*over->fitted.frame);
        EXPECT_LT(shown.brightness, photo.brightness * 0.6);
        EXPECT_LT(shown.detail, photo.detail * 0.5);
        EXPECT_NE(card->text_image, nullptr);
        EXPECT_EQ(card->zoom, ZoomType::none);
    }
    // The days of the photos that have one, across the new year.
    EXPECT_EQ(choices.images[0].card_title, "冬休み");
    EXPECT_EQ(choices.images[0].card_subtitle, "2025年12月30日〜2026年1月2日");
    EXPECT_EQ(choices.images[4].card_title, "おわり");
    // Three photos of a second and two cards of two, joined at every join.
    EXPECT_EQ(planned.frame_count(), static_cast<std::size_t>((3 * 1 + 2 * 2) * VIDEO_FPS));
    EXPECT_EQ(choices.transitions.size(), 4u);
    EXPECT_EQ(described_seconds(show), 7);
    // Without a title, only the photos tell whether there is an opening card.
    Slideshow dates_alone = show;
    dates_alone.cards.title.clear();
    EXPECT_EQ(described_seconds(dates_alone), std::nullopt);

    // The photos keep the choices they make without cards.
    Slideshow without = show;
    without.cards = {};
    const RenderPlan plain = plan_on_canvas(without, kCanvas, nullptr, nullptr).choices();
    for (std::size_t i = 0; i < plain.images.size(); ++i) EXPECT_EQ(choices.images[i + 1].zoom, plain.images[i].zoom);
    EXPECT_EQ(choices.transition_pool, plain.transition_pool);
}

TEST(CardSlides, ThePlayersPlanHasTheCardsAsTheVideosDoes) {
    const Photos photos;
    Slideshow show = slideshow_of({photos.december, photos.january});
    show.cards.title = "冬休み";
    show.cards.ending = "おわり";
    ASSERT_EQ(described_seconds(show), 2 + 2 * 3.0);
    const SlideshowPlan video = plan_on_canvas(show, kCanvas, nullptr, nullptr);
    // Frames at half the size: each card's words drawn for the player, set as for the video.
    FrameSource source(video, CanvasSize{108, 192});
    EXPECT_DOUBLE_EQ(video.seconds(), 8);
    const FramePtr title = source.frame_at(VIDEO_FPS);  // one second in: the opening card alone
    const FramePtr photo = source.frame_at(4 * VIDEO_FPS + 12);
    EXPECT_LT(picture_of(*title).brightness, picture_of(*photo).brightness);
}

// A long caption on every destination stays inside what its app leaves
// free; the standard file keeps the free area captions have always had.
TEST(CardSlides, EveryDestinationsFreeAreaHoldsItsWords) {
    const std::string long_caption =
        "春の京都を歩きました。清水寺から二年坂、三年坂を抜けて八坂神社まで、桜がちょうど満開で、"
        "どこを見ても写真を撮りたくなる景色でした。";
    for (const Destination destination : ALL_DESTINATIONS) {
        SCOPED_TRACE(std::string(name_of(destination)));
        const CoveredMargins& covered = limits_of(destination).covered;
        for (const CaptionStyle& style :
             {CaptionStyle{}, CaptionStyle{CaptionPosition::top, CaptionSize::large, CaptionLook::band,
                                           CaptionFont::mincho, CaptionDirection::vertical}}) {
            SlideText text{long_caption, "2023年4月1日", style, covered, "冬休みの長い旅の記録", "2025年12月30日"};
            for (const TextImage& image : slide_text_images(text, 1080, 1920)) {
                EXPECT_GE(image.box.x, covered.left);
                EXPECT_GE(image.box.y, covered.top);
                EXPECT_LE(image.box.x + image.box.width, 1080 - covered.right);
                EXPECT_LE(image.box.y + image.box.height, 1920 - covered.bottom);
            }
        }
    }
    // TikTok's buttons, 180 pixels from the right, which a long caption of
    // the standard file's area reaches under.
    const auto right_edge = [&](Destination destination) {
        SlideText text{long_caption, ""};
        text.covered = limits_of(destination).covered;
        const TextImage caption = slide_text_images(text, 1080, 1920).at(0);
        return caption.box.x + caption.box.width;
    };
    EXPECT_GT(right_edge(Destination::standard), 900);
    EXPECT_LE(right_edge(Destination::tiktok), 900);
    EXPECT_EQ(limits_of(Destination::standard).covered, CoveredMargins{});

    // The plan sets each slide's words for its destination.
    const Photos photos;
    Slideshow show = slideshow_of({photos.undated});
    show.slides[0].caption = long_caption;
    show.destination = Destination::tiktok;
    const SlideshowPlan planned = plan_on_canvas(show, kCanvas, nullptr, nullptr);
    EXPECT_EQ(planned.video().slides[0].text.covered, limits_of(Destination::tiktok).covered);
}

}  // namespace
}  // namespace vistaloom
