// SPDX-License-Identifier: GPL-2.0-or-later
// A slideshow description planned once, then rendered or looked at frame by
// frame: the default canvas gives the bytes it always gave, slides keep
// their own seconds, and the seekable frames are the written frames.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QImage>
#include <QString>

#include <cmath>
#include <cstring>
#include <stdexcept>
#include <filesystem>
#include <string>

#include <vistaloom/frame_png.h>
#include <vistaloom/frame_source.h>
#include <vistaloom/render.h>
#include <vistaloom/slideshow_plan.h>
#include <vistaloom/video_engine.h>
#include "plan_json.h"
#include "plan_on_canvas.h"
#include "support/scratch_directory.h"
#include "support/test_images.h"

namespace vistaloom {
namespace {

using test_support::file_bytes;
using test_support::ImageFiles;
using test_support::photo_like_qimage;
using test_support::ScratchDirectory;

std::string md5_of(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toStdString();
}

std::string md5_of_file(const std::filesystem::path& file) {
    return md5_of(file_bytes(file.string()));
}

// Three photos of three shapes, as PNG files.
struct Photos {
    ImageFiles files;
    std::vector<std::string> paths = {
        files.save(photo_like_qimage(400, 300), "landscape.png"),
        files.save(photo_like_qimage(300, 400), "portrait.png"),
        files.save(photo_like_qimage(250, 250), "square.png"),
    };
};

Slideshow slideshow_of(const std::vector<std::string>& paths) {
    Slideshow show;
    for (const std::string& path : paths) show.slides.push_back({path, std::nullopt, {}});
    show.seed = 5;
    return show;
}

// What the engine wrote for these photos before the slideshow description
// existed (a fitted still, the plan, a video with a fixed seed): the
// description's defaults must give the same bytes.
TEST(SlideshowPlan, TheDefaultCanvasGivesTheBytesOfBefore) {
    const Photos photos;
    ScratchDirectory out;
    write_frame_png(*VideoEngine().process_image(photos.paths[0], "fit"), out / "still.png");
    EXPECT_EQ(md5_of_file(out / "still.png"), "6f3d2bdbbef3b8e28fa7b7c003636c78");

    Slideshow show = slideshow_of(photos.paths);
    show.seconds_per_slide = 1;
    show.resize = ResizeMode::fill;
    show.cover = 2;
    const SlideshowPlan planned = plan(show);
    std::string json = cli::plan_json(planned.choices());
    const std::string folder = std::filesystem::path(photos.paths[0]).parent_path().string() + "/";
    for (std::size_t at; (at = json.find(folder)) != std::string::npos;) json.erase(at, folder.size());
    EXPECT_EQ(md5_of(QByteArray::fromStdString(json)), "9c0c1bbdb70362a7255c372b754c32de") << json;
    render(planned, (out / "video.mp4").string());
    EXPECT_EQ(md5_of_file(out / "video.mp4"), "d82d2cfa97ca7eae6d7a8f7b48991730");
}

// Frames of a small canvas: the plan's own frames at full size, quick to make.
SlideshowPlan small_plan(const Slideshow& show) {
    return plan_on_canvas(show, {54, 96}, nullptr, nullptr);
}

TEST(SlideshowPlan, SlidesKeepTheirOwnSecondsAndTheOthersTheVideos) {
    const Photos photos;
    Slideshow show = slideshow_of(photos.paths);
    show.seconds_per_slide = 3;
    show.slides[0].seconds = 2.5;
    show.slides[2].seconds = 1.51;  // 36.24 frames: rounded to 36
    struct Case {
        int interval;
        std::size_t frames;
        double second_start, third_start;
    };
    // Runs of 60, 72 and 36 frames; a transition overlaps half a second of
    // the run before it.
    for (const Case c : {Case{0, 168, 2.0, 5.0}, Case{NO_TRANSITIONS, 168, 2.5, 5.5}}) {
        SCOPED_TRACE(c.interval);
        show.transition_interval = c.interval;
        const SlideshowPlan planned = small_plan(show);
        const RenderPlan& choices = planned.choices();
        EXPECT_EQ(planned.frame_count(), c.frames);
        ASSERT_EQ(choices.images.size(), 3u);
        EXPECT_DOUBLE_EQ(choices.images[1].start, c.second_start);
        EXPECT_DOUBLE_EQ(choices.images[2].start, c.third_start);
        EXPECT_EQ(choices.images[0].seconds, 2.5);
        EXPECT_EQ(choices.images[1].seconds, std::nullopt);
    }
}

TEST(SlideshowPlan, TheCoverOpensTheVideoAndTheSameSeedMakesTheSameChoices) {
    const Photos photos;
    Slideshow show = slideshow_of(photos.paths);
    show.cover = 1;
    show.slides[1].caption = "京都にて\n二日目";
    const RenderPlan first = small_plan(show).choices();
    ASSERT_EQ(first.images.size(), 3u);
    EXPECT_EQ(first.images[0].path, photos.paths[1]);
    EXPECT_EQ(first.images[0].caption, show.slides[1].caption);
    EXPECT_EQ(first.images[1].path, photos.paths[0]);
    EXPECT_EQ(first.images[2].path, photos.paths[2]);
    const RenderPlan again = small_plan(show).choices();
    EXPECT_EQ(cli::plan_json(again), cli::plan_json(first));
    EXPECT_EQ(slides_in_video_order(show)[0], show.slides[1]);
}

// The frames a player asks for, in any order, are the frames written.
TEST(FrameSource, FramesAtAnyIndexAreTheWrittenFrames) {
    const Photos photos;
    Slideshow show = slideshow_of(photos.paths);
    show.seconds_per_slide = 1;
    const SlideshowPlan planned = small_plan(show);
    ScratchDirectory frames;
    render_frames(planned, frames.path().string());

    FrameSource source(planned);
    ASSERT_EQ(source.frame_count(), 72u);
    // A shot, the first transition's first and middle frames, back to the
    // start, the last transition, the end, then back into the middle.
    for (const std::size_t index : {5u, 12u, 24u, 0u, 50u, 71u, 30u, 29u}) {
        const FramePtr frame = source.frame_at(index);
        const QImage written(QString::fromStdString(
            (frames.path() / ("frame-" + std::string(6 - std::to_string(index).size(), '0') +
                              std::to_string(index) + ".png"))
                .string()));
        const QImage converted = written.convertToFormat(QImage::Format_RGB888);
        ASSERT_EQ(converted.width(), frame->width());
        ASSERT_EQ(converted.height(), frame->height());
        for (int y = 0; y < frame->height(); ++y) {
            ASSERT_EQ(std::memcmp(converted.constScanLine(y), frame->view().row(y),
                                  static_cast<std::size_t>(3 * frame->width())), 0)
                << "frame " << index << ", row " << y;
        }
    }
    EXPECT_THROW(source.frame_at(72), std::out_of_range);
}

TEST(FrameSource, AtASmallerSizeTheFramesAreTheWrittenOnesScaled) {
    const Photos photos;
    Slideshow fitted = slideshow_of(photos.paths);
    fitted.seconds_per_slide = 1;
    // Pictures made for view paths are scaled with their boxes.
    Slideshow along_views = fitted;
    along_views.slides[0].view = ViewPath{{0.2, 0.5, 1.5}, PhotoView{0.8, 0.5, 1.5}};
    along_views.slides[2].view = ViewPath{{0.5, 0.5, 1}, PhotoView{0.3, 0.7, 3}};
    for (const Slideshow& show : {fitted, along_views}) {
        SCOPED_TRACE(show.slides[0].view ? "along view paths" : "fitted");
        const SlideshowPlan planned = small_plan(show);
        FrameSource full(planned);
        FrameSource half(planned, {27, 48});
        for (const std::size_t index : {3u, 18u, 60u, 40u}) {
            const FramePtr small = half.frame_at(index);
            ASSERT_EQ(small->width(), 27);
            ASSERT_EQ(small->height(), 48);
            const FramePtr large = full.frame_at(index);
            // Each small pixel against the mean of the 2 × 2 large pixels it stands for.
            double difference = 0;
            for (int y = 0; y < 48; ++y) {
                for (int x = 0; x < 27 * 3; ++x) {
                    const int c = x % 3, px = x / 3;
                    const auto at = [&](int ly, int lx) { return large->view().row(ly)[3 * lx + c]; };
                    const double mean = (at(2 * y, 2 * px) + at(2 * y, 2 * px + 1) +
                                         at(2 * y + 1, 2 * px) + at(2 * y + 1, 2 * px + 1)) / 4.0;
                    difference += std::abs(small->view().row(y)[x] - mean);
                }
            }
            EXPECT_LT(difference / (27 * 48 * 3), 12.0) << "frame " << index;
        }
        EXPECT_THROW(FrameSource(planned, {108, 192}), std::invalid_argument);
    }
}

// Zoom and every transition draw on each canvas shape at its own size.
TEST(FrameSource, EveryCanvasShapeMakesFramesOfItsSize) {
    const Photos photos;
    for (const CanvasShape shape : ALL_CANVAS_SHAPES) {
        SCOPED_TRACE(name_of(shape));
        Slideshow show = slideshow_of(photos.paths);
        show.canvas = shape;
        show.seconds_per_slide = 1;
        const SlideshowPlan planned = plan(show);
        EXPECT_EQ(planned.choices().width, canvas_size(shape).width);
        EXPECT_EQ(planned.choices().height, canvas_size(shape).height);
        FrameSource source(planned);
        for (const std::size_t index : {0u, 23u, 12u, 36u, 71u}) {
            const FramePtr frame = source.frame_at(index);
            EXPECT_EQ(frame->width(), canvas_size(shape).width);
            EXPECT_EQ(frame->height(), canvas_size(shape).height);
        }
    }
}

}  // namespace
}  // namespace vistaloom
