// SPDX-License-Identifier: GPL-2.0-or-later
// The words on a slide: setting them (layout with Pango, drawing with Cairo,
// the shadow) is done once per slide, and what they keep for the video's
// length; laying them over a frame, once per frame.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "pixel_copy.h"
#include "slide_text_images.h"
#include "support/test_images.h"
#include "text_overlay.h"

namespace vistaloom {
namespace {

const SlideText kSlides[] = {
    {"京都にて", ""},
    {"桜🌸と富士山🗻、最高の一日でした！", "2023年4月1日"},
    // Too long for three lines at the full size: the size is searched for.
    {"春の京都を歩きました。清水寺から二年坂、三年坂を抜けて八坂神社まで、桜が満開でした。", ""},
    // Too long at any size: cut, and "…" added.
    {"春の京都を歩きました。清水寺から二年坂、三年坂を抜けて八坂神社まで、桜がちょうど満開で、"
     "どこを見ても写真を撮りたくなる景色でした。夕方には鴨川沿いでひと休み。",
     ""},
    // Set vertically over a band, with a date above it.
    {"北海道の広い空の下で、みんなでバーベキューを楽しみました。2026年8月3日", "2026年8月3日",
     {CaptionPosition::top, CaptionSize::medium, CaptionLook::band, CaptionFont::mincho, CaptionDirection::vertical}},
};
const char* const kSlideNames[] = {"short", "emoji+date", "shrunk", "cut", "vertical band"};

// The argument picks the slide.
void BM_SetSlideText(benchmark::State& state) {
    const SlideText& slide = kSlides[state.range(0)];
    state.SetLabel(kSlideNames[state.range(0)]);
    std::size_t kept = 0;
    for (auto _ : state) {
        std::vector<TextImage> images = slide_text_images(slide, 1080, 1920);
        benchmark::DoNotOptimize(images.data());
        kept = 0;
        for (const TextImage& image : images) {
            kept += image.pixels.size() + image.runs.size() * sizeof(TextImage::Run);
        }
    }
    // What a slide's text keeps for as long as the video is made.
    state.counters["kept_KB"] = static_cast<double>(kept) / 1024;
}
BENCHMARK(BM_SetSlideText)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// A caption of three lines and a date laid over a frame. The cost does
// not depend on what the frame shows, so the same one is drawn on again.
void BM_DrawSlideTextOnFrame(benchmark::State& state) {
    const std::vector<TextImage> images = slide_text_images(kSlides[3], 1080, 1920);
    RgbImage canvas = copy_pixels(test_support::photo_like_frame(1)->view());
    for (auto _ : state) {
        for (const TextImage& image : images) draw_text_image(canvas, image);
        benchmark::DoNotOptimize(canvas.data());
    }
}
BENCHMARK(BM_DrawSlideTextOnFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace vistaloom
