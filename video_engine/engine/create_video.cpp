// SPDX-License-Identifier: GPL-2.0-or-later
#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>
#include <thread>
#include <utility>

#include <vistaloom/engine_error.h>
#include <vistaloom/frame_png.h>
#include <vistaloom/render_options.h>
#include <vistaloom/video_engine.h>
#include "atomic_output_file.h"
#include "frame_source.h"
#include "frame_stream.h"
#include "mp4_writer.h"
#include "music_step.h"
#include "music_timing.h"
#include "muxed_stream.h"
#include "picture_timing.h"
#include "plan.h"
#include "prefetch_queue.h"
#include "process_image.h"
#include "progress_watcher.h"
#include "random_choices.h"
#include "system_error_kind.h"
#include "threads.h"
#include "timeline.h"
#include "yuv420_bt709.h"

namespace vistaloom {
namespace {

void report(ProgressSink* logger, int percent, const std::string& text) {
    if (logger) logger->update_progress(percent, text);
}

// "{label} ({i}/{n})". Built by appending: g++ 12 misreads a literal
// followed by string operator+ as an overlapping copy (-Wrestrict).
std::string position_text(std::string_view label, std::size_t i, std::size_t n) {
    std::string text(label);
    text.append(" (").append(std::to_string(i)).append("/").append(std::to_string(n)).append(")");
    return text;
}

// trunc(i / n × 25), the share of one phase's 25 percent after i of n images.
int phase_percent(std::size_t i, std::size_t n) {
    return static_cast<int>(static_cast<double>(i) / static_cast<double>(n) * 25);
}

// The name errors give the video: its file, or the folder of its frames.
const std::string& video_name(const std::string& output_path, const RenderOptions& options) {
    return options.frames_dir.empty() ? output_path : options.frames_dir;
}

void check_cancel(const RenderOptions& options) {
    if (options.cancel && options.cancel->load()) throw RenderCancelled();
}

FrameStream::Options stream_options(const RenderOptions& options) {
    FrameStream::Options stream;
    // Two makers keep the encoder fed on small machines; more only compete
    // with its four threads.
    stream.workers = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 2u, 4u));
    stream.lookahead = 2 * stream.workers;
    stream.cancel = options.cancel;
    return stream;
}

PrefetchQueue::Options loading_options(const RenderOptions& options) {
    PrefetchQueue::Options loading;
    // Two images at a time keep two cores busy; more would hold more
    // decoded photos in memory at once for little gain.
    loading.workers = 2;
    loading.cancel = options.cancel;
    return loading;
}

// Splice phase, on recipes: no frame is made here. Reports after each image
// when given a logger. Images framed about a zoom centre zoom in sub-pixel
// steps.
Timeline splice(const std::vector<TimelineImage>& images, const std::vector<int>& run_frames,
                const std::vector<FittedImage>& framings, TimelineBuilder builder,
                const RenderOptions& options, ProgressSink* logger) {
    const std::size_t n_img = images.size();
    for (std::size_t i = 0; i < n_img; ++i) {
        check_cancel(options);
        builder.add_image_frames(images[i], run_frames[i], framings[i].zoom_centre.has_value());
        report(logger, 25 + phase_percent(i + 1, n_img),
               position_text("トランジション合成中", i + 1, n_img));
    }
    return builder.take();
}

// The faces, window and zoom centre of each image, in the plan.
void describe_framing(RenderPlan& plan, const std::vector<FittedImage>& framings) {
    for (const FittedImage& fitted : framings) {
        RenderPlan::ImageFraming& framing = plan.framings.emplace_back();
        framing.faces = fitted.faces;
        framing.window = fitted.window;
        const ZoomCentre centre =
            fitted.zoom_centre.value_or(ZoomCentre{plan.width / 2.0, plan.height / 2.0});
        framing.zoom_centre_x = centre.x;
        framing.zoom_centre_y = centre.y;
    }
}

// The clip: the frame of the timeline shown at a time of the video.
class Clip {
public:
    Clip(FrameStream& stream, int fps, std::string name)
        : stream_(stream), fps_(fps), name_(std::move(name)) {}

    FramePtr frame_at(double t) {
        std::size_t entry = 0;
        try {
            entry = frame_source_entry(t, fps_, stream_.size());
        } catch (const EngineError& error) {
            throw EngineError(error.kind(), name_, error.what(), error.where());
        }
        return stream_.frame(entry);
    }
    // The writer asks for the frames at k / fps while that is before the end.
    template <typename Body>
    void for_each_frame(double total_sec, const RenderOptions& options, Body&& body) {
        for (std::int64_t k = 0; static_cast<double>(k) / fps_ < total_sec; ++k) {
            check_cancel(options);
            body(k, frame_at(static_cast<double>(k) / fps_));
        }
    }

private:
    FrameStream& stream_;
    int fps_;
    std::string name_;
};

void write_mp4(Clip& clip, VideoFormat format, double total_sec, MuxedStream* music,
               const std::string& output_path, const RenderOptions& options,
               ProgressWatcher& watcher) {
    AtomicOutputFile output(output_path);
    // Full-range RGB in, BT.709 limited-range YUV out: the matrix and range
    // HD players assume, and the ones the writer tags the stream with.
    Mp4Writer writer(output.temporary(), output_path, format, rgb_to_yuv420_bt709, music);
    clip.for_each_frame(total_sec, options, [&](std::int64_t k, const FramePtr& frame) {
        writer.write_frame(frame);
        watcher.frames_done(k + 1);
    });
    writer.finish();
    output.commit();
}

void write_pngs(Clip& clip, double total_sec, const std::string& frames_dir,
                const RenderOptions& options, ProgressWatcher& watcher) {
    std::error_code error;
    std::filesystem::create_directories(frames_dir, error);
    if (error) {
        throw EngineError(kind_of_system_error(error, ErrorKind::output_not_writable), frames_dir,
                          "cannot create the folder: " + error.message());
    }
    clip.for_each_frame(total_sec, options, [&](std::int64_t k, const FramePtr& frame) {
        char name[32];
        std::snprintf(name, sizeof name, "frame-%06lld.png", static_cast<long long>(k));
        write_frame_png(*frame, std::filesystem::path(frames_dir) / name);
        watcher.frames_done(k + 1);
    });
}

// The whole generation; create_video adds the handling of exhaustion.
std::string generate(const VideoEngine& engine, const std::vector<std::string>& image_paths,
                     const std::string& audio_path, const std::string& output_path,
                     double duration_per_img, int transition_interval, const std::string& mode,
                     const std::string& fade_audio, ProgressSink* logger,
                     const RenderOptions& options) {
    const int fps = engine.FPS;
    const int width = engine.width;
    const int height = engine.height;
    const ResizeMode resize = parse_resize_mode(mode);
    const FadeMode fade = parse_fade_mode(fade_audio);
    const std::size_t n_img = image_paths.size();
    const int trans_frames_n = static_cast<int>(1.0 * fps);
    RandomChoices random(options.seed);

    // Load phase: every image fitted, with its zoom type. Only the fitted
    // frames are kept; the frames of the runs are made while writing.
    // Decoding a photo is serial work, so images load a few at a time; each
    // is still reported before its result is known, and the first image in
    // order that fails ends the call.
    std::vector<FramePtr> fitted;
    std::vector<TimelineImage> images;
    // Each loader fills its image's entry before handing the frame over;
    // the frame is taken only after that.
    std::vector<FittedImage> framings(n_img);
    {
        PrefetchQueue loading(
            n_img,
            [&](std::size_t i) {
                framings[i] = fit_image(image_paths[i], resize, options.framing, width, height);
                return std::exchange(framings[i].frame, nullptr);
            },
            loading_options(options));
        for (std::size_t i = 0; i < n_img; ++i) {
            check_cancel(options);
            report(logger, phase_percent(i, n_img), position_text("画像処理中", i + 1, n_img));
            FramePtr frame = loading.take(i);
            images.push_back({image_paths[i], frame->width(), frame->height(), random.zoom_type()});
            fitted.push_back(std::move(frame));
        }
    }
    report(logger, 25, "トランジション合成中...");

    const TransitionPool trans_pool = random.shuffled(ALL_TRANSITIONS);

    const TimelineBuilder builder(fps, trans_frames_n, transition_interval, trans_pool);
    PictureTiming timing = fixed_timing(n_img, duration_per_img, fps);
    Timeline timeline = splice(images, timing.run_frames, framings, builder, options, logger);
    report(logger, 50, "動画クリップを構築中...");

    // Timing that follows the music is known only once the music step has
    // analysed it, after the splice has made its reports; splicing again
    // moves only recipe indexes.
    std::optional<RenderPlan::MusicTiming> music_timing;
    TimingRequest request;
    request.pictures = n_img;
    request.seconds_per_image = duration_per_img;
    request.fps = fps;
    request.trans_frames_n = trans_frames_n;
    request.transition_interval = transition_interval;
    if (auto timed = time_to_music(audio_path, options, request, logger)) {
        timing = std::move(timed->timing);
        timeline = splice(images, timing.run_frames, framings, builder, options, nullptr);
        music_timing = RenderPlan::MusicTiming{timing.on_beats, {}};
        const double video_sec = static_cast<double>(timeline.entries.size()) / fps;
        for (const double beat : timed->beats) {
            if (beat <= video_sec) music_timing->beats.push_back(beat);
        }
    }
    const std::size_t total_frames = timeline.entries.size();
    const double total_sec = static_cast<double>(total_frames) / fps;
    if (options.on_plan) {
        RenderPlan settings;
        settings.fps = fps;
        settings.width = width;
        settings.height = height;
        settings.seconds_per_image = timing.seconds_per_image;
        settings.transition_interval = transition_interval;
        settings.resize = resize;
        settings.framing = options.framing;
        RenderPlan plan = describe_plan(std::move(settings), images, trans_pool, timeline);
        plan.music_timing = std::move(music_timing);
        if (options.framing == Framing::faces) describe_framing(plan, framings);
        options.on_plan(plan);
    }

    // The clip. Its size is that of its first frame, which an empty
    // timeline does not have.
    std::vector<std::optional<ZoomCentre>> centres;
    for (const FittedImage& framing : framings) centres.push_back(framing.zoom_centre);
    FrameStream stream(timeline, fitted_image_maker(std::move(fitted), std::move(centres)),
                       stream_options(options));
    Clip clip(stream, fps, video_name(output_path, options));
    VideoFormat format{0, 0, fps};
    {
        const FramePtr first = clip.frame_at(0.0);
        format.width = first->width();
        format.height = first->height();
    }

    // Music step: when a track is attached it becomes `music`, the stream
    // the writer muxes beside the video. Without music it stays empty.
    // Frames written as pictures have no sound, so no music is opened then.
    std::unique_ptr<MuxedStream> music;
    if (options.frames_dir.empty()) music = attach_music(audio_path, fade, total_sec, logger);

    report(logger, 55, "MP4書き出し中 (しばらくお待ちください)...");
    ProgressWatcher watcher(logger, static_cast<std::int64_t>(total_frames));
    // On an error the watcher's destructor stops it, before anything else
    // of the clip is taken down.
    if (options.frames_dir.empty()) {
        write_mp4(clip, format, total_sec, music.get(), output_path, options, watcher);
    } else {
        write_pngs(clip, total_sec, options.frames_dir, options, watcher);
    }
    watcher.stop();
    report(logger, 100, "完了！");
    return output_path;
}

}  // namespace

std::string VideoEngine::create_video(const std::vector<std::string>& image_paths,
                                      const std::string& audio_path,
                                      const std::string& output_path, double duration_per_img,
                                      int transition_interval, const std::string& mode,
                                      const std::string& fade_audio, ProgressSink* logger) const {
    return create_video(image_paths, audio_path, output_path, duration_per_img,
                        transition_interval, mode, fade_audio, logger, RenderOptions{});
}

std::string VideoEngine::create_video(const std::vector<std::string>& image_paths,
                                      const std::string& audio_path,
                                      const std::string& output_path, double duration_per_img,
                                      int transition_interval, const std::string& mode,
                                      const std::string& fade_audio,
                                      ProgressSink* logger, const RenderOptions& options) const {
    // Running out of memory or threads can happen at any step, in any layer;
    // it ends the call like every other failure, as an error naming the video.
    try {
        return generate(*this, image_paths, audio_path, output_path, duration_per_img,
                        transition_interval, mode, fade_audio, logger, options);
    } catch (const std::bad_alloc&) {
        throw EngineError(ErrorKind::out_of_memory, video_name(output_path, options),
                          "not enough memory to make the video");
    } catch (const ThreadStartError& error) {
        throw EngineError(ErrorKind::out_of_threads, video_name(output_path, options), error.what(),
                          error.where());
    }
}

}  // namespace vistaloom
