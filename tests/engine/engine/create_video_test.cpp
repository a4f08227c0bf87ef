// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <optional>
#include <utility>

#include "fault_injection.h"
#include "support/engine_failure.h"
#include "support/report_recorder.h"
#include "support/scratch_directory.h"
#include "support/video_probe.h"
#include <vistaloom/engine_error.h>
#include <vistaloom/render_options.h>
#include <vistaloom/video_engine.h>

namespace vistaloom {
namespace {

using test_support::engine_failure;
using test_support::Report;
using test_support::ReportRecorder;
using test_support::ScratchDirectory;

const std::string writing_starts = "writing starts";

// Small images of distinct colours and shapes, written as PNG.
std::vector<std::string> write_images(const ScratchDirectory& dir, int count) {
    std::vector<std::string> paths;
    for (int i = 0; i < count; ++i) {
        QImage image(40 + 8 * i, 30, QImage::Format_RGB888);
        image.fill(QColor::fromHsv((i * 97) % 360, 200, 220));
        for (int x = 0; x < image.width(); x += 5) image.setPixelColor(x, x % image.height(), Qt::white);
        const std::string path = (dir / ("image" + std::to_string(i) + ".png")).string();
        EXPECT_TRUE(image.save(QString::fromStdString(path), "PNG"));
        paths.push_back(path);
    }
    return paths;
}

std::string read_all(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The reports before writing, then the watcher's, then the end: checks the
// watcher's share (55 to 98 with its own text) and returns the rest.
std::vector<Report> without_watcher(const std::vector<Report>& reports) {
    std::vector<Report> rest;
    for (const auto& [percent, text] : reports) {
        if (text.starts_with("writing ") && text != "writing starts") {
            EXPECT_EQ(text, "writing " + std::to_string(percent) + "%");
            EXPECT_GE(percent, 55);
            EXPECT_LE(percent, 98);
            continue;
        }
        rest.emplace_back(percent, text);
    }
    return rest;
}

class CreateVideo : public ::testing::Test {
protected:
    const VideoEngine engine{64, 112};
    ScratchDirectory dir;
    ReportRecorder recorder;
};

TEST_F(CreateVideo, ReportsEveryStepOfOneImage) {
    const auto images = write_images(dir, 1);
    const auto output = (dir / "one.mp4").string();
    EXPECT_EQ(engine.create_video(images, "", output, 1, 0, "fit", "none", &recorder), output);
    const auto reports = recorder.reports();
    const std::vector<Report> expected = {
        {0, "loading 1/1"}, {25, "assembling"}, {50, "assembling 1/1"},
        {50, "assembled"}, {55, writing_starts}, {100, "finished"}};
    EXPECT_EQ(without_watcher(reports), expected);
    // The watcher reports while writing, right after writing is announced
    // (how far it has got by then depends on when its thread first runs).
    ASSERT_GE(reports.size(), 7u);
    EXPECT_TRUE(reports[5].second.starts_with("writing ") && reports[5].second != writing_starts)
        << reports[5].second;
    EXPECT_GE(reports[5].first, 55);
    EXPECT_LE(reports[5].first, 98);
}

TEST_F(CreateVideo, ReportsEveryStepOfThreeImagesAndWritesTheirVideo) {
    const auto images = write_images(dir, 3);
    const auto output = dir / "three.mp4";
    std::ofstream(output) << "an earlier file";
    engine.create_video(images, "", output.string(), 1, 0, "fit", "none", &recorder);
    const std::vector<Report> expected = {
        {0, "loading 1/3"}, {8, "loading 2/3"}, {16, "loading 3/3"},
        {25, "assembling"}, {33, "assembling 1/3"},
        {41, "assembling 2/3"}, {50, "assembling 3/3"},
        {50, "assembled"}, {55, writing_starts}, {100, "finished"}};
    EXPECT_EQ(without_watcher(recorder.reports()), expected);

    const auto probe = test_support::probe_video(output);
    EXPECT_EQ(probe.video_frames, 72);
    EXPECT_DOUBLE_EQ(probe.frame_rate, 24.0);
    EXPECT_NEAR(probe.video_seconds, 3.0, 1e-3);
    EXPECT_EQ(probe.width, 64);
    EXPECT_EQ(probe.height, 112);
    EXPECT_EQ(probe.pixel_format, AV_PIX_FMT_YUV420P);
    EXPECT_EQ(probe.colorspace, AVCOL_SPC_BT709);
    EXPECT_EQ(dir.entries().size(), 4u) << "a temporary file was left behind";
}

TEST_F(CreateVideo, AFailingImageStopsTheReportsAtItsOwnAndLeavesAnEarlierFile) {
    // Images load a few at a time: whichever fails first in time, the first
    // failing image in order ends the call, and only its reports are made.
    struct Case {
        std::vector<int> missing;
        std::string named;
    };
    const Case cases[] = {{{1}, "missing-1.png"}, {{1, 2}, "missing-1.png"}, {{2, 3}, "missing-2.png"}};
    for (const auto& c : cases) {
        ReportRecorder reports;
        auto images = write_images(dir, 4);
        for (const int i : c.missing) images[i] = (dir / ("missing-" + std::to_string(i) + ".png")).string();
        const auto output = dir / "video.mp4";
        std::ofstream(output) << "an earlier file";
        const auto failure = engine_failure(
            [&] { engine.create_video(images, "", output.string(), 1, 0, "fit", "none", &reports); });
        ASSERT_TRUE(failure) << "a missing image made a video";
        EXPECT_NE(std::string(failure->what()).find(c.named), std::string::npos) << failure->what();
        EXPECT_EQ(failure->kind(), ErrorKind::image_missing);
        EXPECT_EQ(failure->file(), images[c.missing.front()]);
        std::vector<Report> expected;
        for (int i = 0; i <= c.missing.front(); ++i) {
            expected.push_back({i * 25 / 4, "loading " + std::to_string(i + 1) + "/4"});
        }
        EXPECT_EQ(reports.reports(), expected);
        EXPECT_EQ(read_all(output), "an earlier file");
    }
}

TEST_F(CreateVideo, AnEmptyListFailsWhenTheClipAsksForItsFirstFrame) {
    const auto output = dir / "empty.mp4";
    EXPECT_THROW(engine.create_video({}, "", output.string(), 3, 0, "fit", "none", &recorder), EngineError);
    const std::vector<Report> expected = {{25, "assembling"}, {50, "assembled"}};
    EXPECT_EQ(recorder.reports(), expected);
    EXPECT_TRUE(dir.entries().empty());
}

TEST_F(CreateVideo, AnOutputDirectoryThatCannotTakeTheFileFailsAfterWritingStarts) {
    const auto images = write_images(dir, 1);
    const auto output = dir / "missing" / "video.mp4";
    try {
        engine.create_video(images, "", output.string(), 1, 0, "fit", "none", &recorder);
        FAIL() << "wrote into a missing directory";
    } catch (const EngineError& error) {
        EXPECT_NE(std::string(error.what()).find(output.string()), std::string::npos) << error.what();
    }
    const auto reports = without_watcher(recorder.reports());
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), (Report{55, writing_starts}));
    EXPECT_EQ(dir.entries().size(), 1u);  // the image only
}

TEST_F(CreateVideo, CancellingLeavesNoFileAndAnEarlierOneUntouched) {
    const auto images = write_images(dir, 2);
    const auto output = dir / "video.mp4";
    std::ofstream(output) << "an earlier file";
    // Cancelled while loading, and while writing.
    for (const int cancel_at : {0, 55}) {
        SCOPED_TRACE(cancel_at);
        std::atomic<bool> cancel = false;
        ReportRecorder reports;
        reports.on_report = [&](int percent, const std::string&) {
            if (percent >= cancel_at) cancel = true;
        };
        RenderOptions options;
        options.cancel = &cancel;
        EXPECT_THROW(engine.create_video(images, "", output.string(), 15, 0, "fit", "none", &reports, options),
                     RenderCancelled);
        EXPECT_EQ(read_all(output), "an earlier file");
        EXPECT_EQ(dir.entries().size(), 3u) << "a temporary file was left behind";
        EXPECT_NE(reports.reports().back().first, 100);
    }
}

// Running out of memory, threads or room on the disk while the frames are
// made and written ends the call with an error naming the video and the
// reason, never a hang or a crash, and an earlier file stays. The frames are
// made on the worker pool, which the loading has started; the thread still
// started here is the progress watcher's.
TEST_F(CreateVideo, RunningOutOfMemoryThreadsOrDiskEndsInAnError) {
    using fault_injection::Fault;
    const auto images = write_images(dir, 2);
    const auto output = dir / "video.mp4";
    std::ofstream(output) << "an earlier file";
    const struct {
        const char* label;
        Fault fault;
        int successes;
        const char* reason;
        ErrorKind kind;
    } cases[] = {
        {"no thread for the progress watcher", Fault::thread_start, 0, "cannot start a thread to watch the writing",
         ErrorKind::out_of_threads},
        {"no memory for any frame", Fault::pixel_allocation, 0, "not enough memory to make the video",
         ErrorKind::out_of_memory},
        {"no memory once writing is under way", Fault::pixel_allocation, 10, "not enough memory to make the video",
         ErrorKind::out_of_memory},
        {"a full disk at the first write", Fault::output_write, 0, "cannot write to the file", ErrorKind::disk_full},
        {"a full disk once writing is under way", Fault::output_write, 3, "cannot write to the file",
         ErrorKind::disk_full},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::optional<fault_injection::ArmedFault> armed;
        RenderOptions options;
        options.seed = 3;
        // Armed once the images are loaded: from here on the frames are made.
        options.on_plan = [&](const RenderPlan&) { armed.emplace(c.fault, c.successes); };
        ReportRecorder reports;
        const auto failure = engine_failure(
            [&] { engine.create_video(images, "", output.string(), 1, 0, "fit", "none", &reports, options); });
        ASSERT_TRUE(failure) << "made a video";
        EXPECT_TRUE(std::string(failure->what()).starts_with(output.string() + ": " + c.reason)) << failure->what();
        EXPECT_EQ(failure->kind(), c.kind);
        EXPECT_EQ(failure->file(), output.string());
        armed.reset();
        ASSERT_FALSE(reports.reports().empty());
        EXPECT_NE(reports.reports().back().first, 100);
        EXPECT_EQ(read_all(output), "an earlier file");
        EXPECT_EQ(dir.entries().size(), 3u) << "a temporary file was left behind";
    }
}

// A watcher report stuck in the sink holds the call up for the 3-second wait
// only: the video is finished and reported, and the stuck report ends later.
TEST_F(CreateVideo, AWatcherReportStuckInTheSinkDoesNotHoldUpTheCall) {
    const auto images = write_images(dir, 1);
    std::mutex mutex;
    std::condition_variable changed;
    bool held = false;
    bool returned = false;
    bool stuck_report_ended = false;
    // The watcher's first report is held until the call has returned.
    recorder.on_report = [&](int, const std::string& text) {
        if (!text.starts_with("writing ") || text == "writing starts") return;
        std::unique_lock lock(mutex);
        if (std::exchange(held, true)) return;
        changed.wait(lock, [&] { return returned; });
        stuck_report_ended = true;
        changed.notify_all();
    };
    const auto output = (dir / "video.mp4").string();
    EXPECT_EQ(engine.create_video(images, "", output, 1, 0, "fit", "none", &recorder), output);
    EXPECT_EQ(recorder.reports().back(), (Report{100, "finished"}));
    EXPECT_EQ(test_support::probe_video(output).video_frames, 24);
    std::unique_lock lock(mutex);
    returned = true;
    changed.notify_all();
    changed.wait(lock, [&] { return stuck_report_ended; });
}

TEST_F(CreateVideo, ASeedRepeatsThePlanAndThePlanDescribesTheVideo) {
    const auto images = write_images(dir, 4);
    std::vector<RenderPlan> plans;
    RenderOptions options;
    options.seed = 11;
    options.on_plan = [&](const RenderPlan& plan) { plans.push_back(plan); };
    for (int run = 0; run < 2; ++run) {
        engine.create_video(images, "", (dir / "seeded.mp4").string(), 1, 3, "fill", "none", nullptr, options);
    }
    ASSERT_EQ(plans.size(), 2u);
    const RenderPlan& plan = plans[0];
    EXPECT_EQ(plan.fps, 24);
    EXPECT_EQ(plan.width, 64);
    EXPECT_EQ(plan.height, 112);
    EXPECT_EQ(plan.seconds_per_image, 1.0);
    EXPECT_EQ(plan.transition_interval, 3);
    EXPECT_EQ(plan.resize, ResizeMode::fill);
    EXPECT_EQ(plan.total_frames, 96u);
    ASSERT_EQ(plan.images.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(plan.images[i].path, images[i]);
        EXPECT_EQ(plans[1].images[i].zoom, plan.images[i].zoom);
    }
    EXPECT_EQ(plans[1].transition_pool, plan.transition_pool);
    EXPECT_EQ(plan.transition_pool.size(), 12u);
    ASSERT_EQ(plan.transitions.size(), 1u);
    EXPECT_EQ(plan.transitions[0].boundary, 3);
    EXPECT_EQ(plan.transitions[0].kind, plan.transition_pool[3]);
}

TEST_F(CreateVideo, WritesEveryFrameAsAPngWhenAskedForFrames) {
    const auto images = write_images(dir, 2);
    RenderOptions options;
    options.frames_dir = (dir / "frames").string();
    engine.create_video(images, "", "", 1, 999, "fit", "none", &recorder, options);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir / "frames")) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names.size(), 48u);
    EXPECT_EQ(names.front(), "frame-000000.png");
    EXPECT_EQ(names.back(), "frame-000047.png");
    const QImage first(QString::fromStdString((dir / "frames" / "frame-000000.png").string()));
    EXPECT_EQ(first.width(), 64);
    EXPECT_EQ(first.height(), 112);
    EXPECT_EQ(recorder.reports().back(), (Report{100, "finished"}));
}

}  // namespace
}  // namespace vistaloom
