// SPDX-License-Identifier: GPL-2.0-or-later
#include <vistaloom/render.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <thread>

#include <vistaloom/destination.h>
#include <vistaloom/engine_error.h>
#include <vistaloom/frame_png.h>
#include <vistaloom/frame_rate.h>
#include "atomic_output_file.h"
#include "cancel_check.h"
#include "frame_source.h"
#include "frame_stream.h"
#include "memory_budget.h"
#include "mp4_writer.h"
#include "music_step.h"
#include "muxed_stream.h"
#include "pass_statistics.h"
#include "plan_frames.h"
#include "plan_sound.h"
#include "planned_video.h"
#include "progress_report.h"
#include "progress_watcher.h"
#include "system_error_kind.h"
#include "threads.h"
#include "video_encoding.h"
#include "yuv420_bt709.h"

namespace vistaloom {
namespace {

FrameStream::Options stream_options(CanvasSize canvas, const std::atomic<bool>* cancel) {
    FrameStream::Options stream;
    const StageConcurrency stages = MemoryBudget::here(canvas.width, canvas.height).stages();
    stream.workers = stages.frame_makers;
    stream.lookahead = stages.frame_lookahead;
    stream.cancel = cancel;
    return stream;
}

// The plan's frames in order, as the writer takes them: the frame shown at
// k / fps while that is before the end.
class Clip {
public:
    Clip(const SlideshowPlan& plan, const std::atomic<bool>* cancel, std::string name)
        : video_(plan.video()),
          stream_(video_.timeline, frame_maker(video_), stream_options(video_.canvas, cancel)),
          cancel_(cancel),
          name_(std::move(name)) {}

    FramePtr frame_at(double t) {
        std::size_t entry = 0;
        try {
            entry = frame_source_entry(t, VIDEO_FPS, stream_.size());
        } catch (const EngineError& error) {
            throw EngineError(error.kind(), name_, error.what(), error.where());
        }
        return stream_.frame(entry);
    }
    template <typename Body>
    void for_each_frame(Body&& body) {
        const double total_sec = static_cast<double>(stream_.size()) / VIDEO_FPS;
        for (std::int64_t k = 0; static_cast<double>(k) / VIDEO_FPS < total_sec; ++k) {
            check_cancel(cancel_);
            body(k, frame_at(static_cast<double>(k) / VIDEO_FPS));
        }
    }
    std::size_t size() const { return stream_.size(); }

private:
    const PlannedVideo& video_;
    FrameStream stream_;
    const std::atomic<bool>* cancel_;
    std::string name_;
};

// Running out of memory or threads can happen at any step, in any layer;
// it ends the call like every other failure, as an error naming the video.
template <typename Body>
void naming_exhaustion(const std::string& name, Body&& body) {
    try {
        body();
    } catch (const std::bad_alloc&) {
        throw EngineError(ErrorKind::out_of_memory, name, "not enough memory to make the video");
    } catch (const ThreadStartError& error) {
        throw EngineError(ErrorKind::out_of_threads, name, error.what(), error.where());
    }
}

// The first of two passes: every frame through the encoder, nothing kept
// but the statistics the second pass spends its bits by.
void measure_first_pass(Clip& clip, const std::string& output_path, VideoFormat format,
                        const VideoEncoding& encoding, const ProgressReport& report) {
    ProgressWatcher watcher(report, static_cast<std::int64_t>(clip.size()));
    {
        Mp4Writer writer({}, output_path, format, rgb_to_yuv420_bt709, nullptr, encoding);
        clip.for_each_frame([&](std::int64_t k, const FramePtr& frame) {
            writer.write_frame(frame);
            watcher.frames_done(k + 1);
        });
        writer.finish();
    }
    watcher.stop();
}

void write_mp4(const SlideshowPlan& plan, const std::string& output_path,
               const ProgressReport& report, const std::atomic<bool>* cancel) {
    const Destination destination = plan.slideshow().destination;
    auto clip = std::make_unique<Clip>(plan, cancel, output_path);
    // An empty video has no frame to take its size from.
    const FramePtr first = clip->frame_at(0.0);
    const CanvasSize picture = picture_size(destination, {first->width(), first->height()});
    const VideoFormat format{picture.width, picture.height, VIDEO_FPS};
    const double total_sec = plan.seconds();

    // Without music `music` stays empty; with it, the stream the writer
    // muxes beside the video.
    const std::unique_ptr<MuxedStream> music = muxed_sound(make_sound(plan_sound(plan.video()), report));
    VideoEncoding encoding =
        encoding_for(destination, picture, VIDEO_FPS, total_sec, music != nullptr);

    report.writing_starts(clip->size());
    std::optional<PassStatistics> statistics;
    ProgressReport writing_report = report;
    if (encoding.two_pass()) {
        statistics.emplace(output_path);
        encoding.stats_file = statistics->file().string();
        encoding.pass = 1;
        measure_first_pass(*clip, output_path, format, encoding, report.in_pass(1));
        // The frames are made again from the start for the second pass.
        encoding.pass = 2;
        clip = std::make_unique<Clip>(plan, cancel, output_path);
        writing_report = report.in_pass(2);
    }
    ProgressWatcher watcher(writing_report, static_cast<std::int64_t>(clip->size()));
    {
        // On an error the watcher's destructor stops it, before anything
        // else of the clip is taken down.
        AtomicOutputFile output(output_path);
        // Full-range RGB in, BT.709 limited-range YUV out: the matrix and
        // range HD players assume, and the ones the writer tags the stream with.
        Mp4Writer writer(output.temporary(), output_path, format, rgb_to_yuv420_bt709,
                         music.get(), encoding);
        clip->for_each_frame([&](std::int64_t k, const FramePtr& frame) {
            writer.write_frame(frame);
            watcher.frames_done(k + 1);
        });
        writer.finish();
        output.commit();
    }
    watcher.stop();
    report.finished(clip->size());
}

void write_pngs(const SlideshowPlan& plan, const std::string& frames_dir,
                const ProgressReport& report, const std::atomic<bool>* cancel) {
    Clip clip(plan, cancel, frames_dir);
    clip.frame_at(0.0);
    std::error_code error;
    std::filesystem::create_directories(frames_dir, error);
    if (error) {
        throw EngineError(kind_of_system_error(error, ErrorKind::output_not_writable), frames_dir,
                          "cannot create the folder: " + error.message());
    }
    report.writing_starts(clip.size());
    ProgressWatcher watcher(report, static_cast<std::int64_t>(clip.size()));
    clip.for_each_frame([&](std::int64_t k, const FramePtr& frame) {
        char name[32];
        std::snprintf(name, sizeof name, "frame-%06lld.png", static_cast<long long>(k));
        write_frame_png(*frame, std::filesystem::path(frames_dir) / name);
        watcher.frames_done(k + 1);
    });
    watcher.stop();
    report.finished(clip.size());
}

}  // namespace

void render(const SlideshowPlan& plan, const std::string& output_path, ProgressSink* progress,
            const std::atomic<bool>* cancel) {
    naming_exhaustion(output_path,
                      [&] { write_mp4(plan, output_path, ProgressReport(progress), cancel); });
}

void render_frames(const SlideshowPlan& plan, const std::string& frames_dir,
                   ProgressSink* progress, const std::atomic<bool>* cancel) {
    naming_exhaustion(frames_dir,
                      [&] { write_pngs(plan, frames_dir, ProgressReport(progress), cancel); });
}

}  // namespace vistaloom
