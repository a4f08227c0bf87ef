// SPDX-License-Identifier: GPL-2.0-or-later
#include <vistaloom/slideshow_plan.h>

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

#include <vistaloom/clip_types.h>
#include <vistaloom/cover_order.h>
#include <vistaloom/engine_error.h>
#include <vistaloom/frame_rate.h>
#include <vistaloom/shooting_date.h>
#include "cancel_check.h"
#include "clip_slides.h"
#include "earlier_photos.h"
#include "memory_budget.h"
#include "moving_slides.h"
#include "music_start.h"
#include "music_timing.h"
#include "plan.h"
#include "plan_loaded.h"
#include "prefetch_queue.h"
#include "process_image.h"
#include "progress_report.h"
#include "random_choices.h"
#include "slide_text_images.h"
#include "threads.h"

namespace vistaloom {
namespace {

// The images of the video, fitted, each with its zoom kind, what the plan
// says of their framing, and their text.
struct LoadedImages {
    std::vector<FramePtr> fitted;
    std::vector<TimelineImage> timeline_images;
    std::vector<FittedImage> framings;  // without their frames
    std::vector<SlideText> texts;
    std::vector<PictureText> text_images;
    std::vector<std::optional<double>> clip_seconds;  // how long each clip plays; none for photos
    // Clips over 60 s, cut there, and clips with a sound stream. Bytes, not
    // std::vector<bool>: loaders on several threads set their own entries,
    // and neighbouring bits share a word.
    std::vector<char> clip_cut;
    std::vector<char> clip_sound;
    std::vector<std::optional<PhotoMotion>> motions;  // moving photos' videos
    std::vector<std::optional<FileStamp>> file_stamps;
};

// A slide's words: its caption and, when asked, the day the photo was taken.
SlideText slide_text(const Slide& slide, bool date_stamp) {
    SlideText text{slide.caption, ""};
    if (date_stamp) {
        if (const std::optional<ShootingDate> date = read_shooting_date(slide.path)) {
            text.date_stamp = date_stamp_text(*date);
        }
    }
    return text;
}

// Decoding a photo is mostly serial work, so images load several at a time,
// as many as the memory budget holds decoded photos for; each is reported
// before its result is known, and the first in order that fails ends the
// call. Zoom kinds are drawn in video order.
LoadedImages load_images(const std::vector<Slide>& slides, const Slideshow& show,
                         CanvasSize canvas, const ReducedPlan& reduced, RandomChoices& random,
                         const ProgressReport& report, const std::atomic<bool>* cancel) {
    const std::size_t n = slides.size();
    LoadedImages loaded;
    // Each loader fills its image's entry before handing the frame over;
    // the frame is taken only after that.
    loaded.framings.resize(n);
    loaded.texts.resize(n);
    loaded.text_images.resize(n);
    loaded.clip_seconds.resize(n);
    loaded.clip_cut.resize(n);
    loaded.clip_sound.resize(n);
    loaded.file_stamps.resize(n);
    loaded.motions.resize(n);
    const EarlierPhotos earlier = reduced.earlier ? EarlierPhotos(*reduced.earlier, show, canvas,
                                                                  reduced.decode_margin)
                                                  : EarlierPhotos();
    PrefetchQueue loading(
        n,
        [&](std::size_t i) {
            if (is_clip_path(slides[i].path)) {
                loaded.file_stamps[i] = file_stamp(slides[i].path);
                LoadedClip clip = load_clip(slides[i].path, slides[i].seconds, show.resize, canvas);
                loaded.framings[i] = std::move(clip.first);
                loaded.clip_seconds[i] = clip.seconds;
                loaded.clip_cut[i] = clip.cut;
                loaded.clip_sound[i] = clip.has_sound;
            } else if (std::optional<EarlierPhotos::Photo> photo = earlier.find(slides[i].path)) {
                loaded.framings[i] = std::move(photo->fitted);
                loaded.file_stamps[i] = photo->stamp;
                loaded.motions[i] = load_motion(show, slides[i]);
            } else {
                // Stamped first: a file written while it is decoded is
                // decoded again by the next plan.
                loaded.file_stamps[i] = file_stamp(slides[i].path);
                loaded.framings[i] =
                    fit_image(slides[i].path, show.resize, show.framing, canvas.width, canvas.height,
                              reduced.decode_margin);
                loaded.motions[i] = load_motion(show, slides[i]);
            }
            loaded.texts[i] = slide_text(slides[i], show.date_stamp);
            return std::exchange(loaded.framings[i].frame, nullptr);
        },
        {.workers = MemoryBudget::here(canvas.width, canvas.height).stages().loaders,
         .cancel = cancel});
    for (std::size_t i = 0; i < n; ++i) {
        check_cancel(cancel);
        report.loading(i, n);
        FramePtr frame = loading.take(i);
        // Drawn here while the loaders go on with the next images: on one
        // thread, whose memory for the drawing serves every slide, where
        // each thread of the pool would keep some of its own.
        loaded.text_images[i] = draw_picture_text(loaded.texts[i], reduced.video, canvas);
        // A clip draws a zoom kind too, so the photos after it keep theirs;
        // it never zooms.
        const ZoomType zoom = random.zoom_type();
        const bool clip = loaded.clip_seconds[i].has_value();
        loaded.timeline_images.push_back(
            {slides[i].path, frame->width(), frame->height(), clip ? ZoomType::none : zoom, clip});
        loaded.fitted.push_back(std::move(frame));
    }
    return loaded;
}

double video_seconds(const PictureTiming& timing) {
    double frames = 0;
    for (const int run : timing.run_frames) frames += run;
    return frames / VIDEO_FPS;
}

// Each picture's hold: even, or following the music when asked. The
// timing's beats are there only when it follows the music.
struct ChosenTiming {
    PictureTiming timing;
    std::optional<MusicTimed> music;
    double music_start = 0;  // where in the song the music begins
};

ChosenTiming choose_timing(const Slideshow& show, const std::vector<Slide>& slides,
                           const LoadedImages& images, int trans_frames_n, const ProgressReport& report,
                           const std::atomic<bool>* cancel) {
    TimingRequest request;
    request.pictures = slides.size();
    request.seconds_per_image = show.seconds_per_slide;
    request.fps = VIDEO_FPS;
    request.trans_frames_n = trans_frames_n;
    request.transition_interval = show.transition_interval;
    for (std::size_t i = 0; i < slides.size(); ++i) {
        // A clip's seconds are its length, already in clip_seconds.
        const bool clip = images.clip_seconds[i].has_value();
        request.own_seconds.push_back(clip ? std::nullopt : slides[i].seconds);
    }
    if (std::any_of(images.clip_seconds.begin(), images.clip_seconds.end(),
                    [](const auto& seconds) { return seconds.has_value(); }))
        request.clip_seconds = images.clip_seconds;
    PictureTiming fixed =
        fixed_timing(request.pictures, request.seconds_per_image, VIDEO_FPS, request.own_seconds, request.clip_seconds);
    // The best part is chosen for the video the fixed timing makes.
    MusicSettings music = show.music;
    music.start = {false, music_start_for(show.music, video_seconds(fixed), cancel)};
    if (auto timed = time_to_music(music, request, report, cancel)) {
        PictureTiming timing = timed->timing;
        return {std::move(timing), std::move(timed), music.start.seconds};
    }
    return {std::move(fixed), std::nullopt, music.start.seconds};
}

// Places the pictures one after another, reporting each.
Timeline assemble(const std::vector<TimelineImage>& images, const std::vector<int>& run_frames,
                  const std::vector<FittedImage>& framings, TimelineBuilder builder,
                  const ProgressReport& report, const std::atomic<bool>* cancel) {
    const std::size_t n = images.size();
    report.assembling(0, n);
    for (std::size_t i = 0; i < n; ++i) {
        check_cancel(cancel);
        // A picture framed about a zoom centre zooms in sub-pixel steps.
        builder.add_image_frames(images[i], run_frames[i], framings[i].zoom_centre.has_value());
        report.assembling(i + 1, n);
    }
    return builder.take();
}

RenderPlan describe(const Slideshow& show, const std::vector<Slide>& slides, CanvasSize canvas,
                    const LoadedImages& images, const TransitionPool& pool,
                    const ChosenTiming& chosen, const Timeline& timeline) {
    RenderPlan settings;
    settings.fps = VIDEO_FPS;
    settings.canvas = show.canvas;
    settings.width = canvas.width;
    settings.height = canvas.height;
    settings.seconds_per_image = chosen.timing.seconds_per_image;
    settings.transition_interval = show.transition_interval;
    settings.resize = show.resize;
    settings.framing = show.framing;
    RenderPlan plan = describe_plan(std::move(settings), images.timeline_images, pool, timeline);
    for (std::size_t i = 0; i < slides.size(); ++i) {
        plan.images[i].seconds = slides[i].seconds;
        plan.images[i].caption = slides[i].caption;
        plan.images[i].date_stamp = images.texts[i].date_stamp;
        plan.images[i].clip_seconds = images.clip_seconds[i];
        plan.images[i].clip_cut = images.clip_cut[i];
        if (images.motions[i])
            plan.images[i].motion_seconds = static_cast<double>(images.timeline_images[i].motion_frames) / VIDEO_FPS;
    }
    if (chosen.music) {
        const double video_sec = static_cast<double>(timeline.entries.size()) / VIDEO_FPS;
        plan.music_timing = RenderPlan::MusicTiming{chosen.timing.on_beats, {}, {}};
        for (const double beat : chosen.music->beats) {
            if (beat <= video_sec) plan.music_timing->beats.push_back(beat);
        }
        for (const double beat : chosen.music->downbeats) {
            if (beat <= video_sec) plan.music_timing->downbeats.push_back(beat);
        }
    }
    plan.music_start = chosen.music_start;
    if (show.framing == Framing::faces) {
        for (const FittedImage& fitted : images.framings) {
            RenderPlan::ImageFraming& framing = plan.framings.emplace_back();
            framing.faces = fitted.faces;
            framing.window = fitted.window;
            const ZoomCentre centre =
                fitted.zoom_centre.value_or(ZoomCentre{canvas.width / 2.0, canvas.height / 2.0});
            framing.zoom_centre_x = centre.x;
            framing.zoom_centre_y = centre.y;
        }
    }
    return plan;
}

SlideshowPlan make_plan(const Slideshow& show, CanvasSize canvas, const ReducedPlan& reduced,
                        ProgressSink* sink, const std::atomic<bool>* cancel) {
    const ProgressReport report(sink);
    auto loaded = std::make_shared<SlideshowPlan::Loaded>();
    loaded->slideshow = show;
    loaded->canvas = canvas;
    loaded->text_canvas = reduced.video;
    loaded->fps = VIDEO_FPS;
    loaded->decode_margin = reduced.decode_margin;
    if (!show.music.path.empty()) loaded->music_stamp = file_stamp(show.music.path);
    const SlidesToPlan planned = slides_to_plan(show);
    const std::vector<Slide>& slides = planned.slides;
    const int trans_frames_n = TRANSITION_FRAMES;
    RandomChoices random(show.seed);

    loaded->slides = slides;
    LoadedImages images = load_images(slides, show, loaded->canvas, reduced, random, report, cancel);
    const TransitionPool pool = random.shuffled(ALL_TRANSITIONS);
    const ChosenTiming chosen = choose_timing(show, slides, images, trans_frames_n, report, cancel);
    for (std::size_t i = 0; i < slides.size(); ++i) {
        if (const std::optional<PhotoMotion>& motion = images.motions[i]) {
            const auto frames = static_cast<int>(std::lround(motion->seconds * VIDEO_FPS));
            images.timeline_images[i].motion_frames = std::min(std::max(frames, 1), chosen.timing.run_frames[i]);
        }
    }
    loaded->timeline =
        assemble(images.timeline_images, chosen.timing.run_frames, images.framings,
                 TimelineBuilder(VIDEO_FPS, trans_frames_n, show.transition_interval, pool), report,
                 cancel);
    report.assembled();
    loaded->choices = describe(show, slides, loaded->canvas, images, pool, chosen, loaded->timeline);
    for (std::size_t i = 0; i < slides.size(); ++i) loaded->choices.images[i].slide = planned.list_rows[i];
    loaded->choices.transition_frames = trans_frames_n;
    for (const FittedImage& framing : images.framings) {
        loaded->zoom_centres.push_back(framing.zoom_centre);
    }
    loaded->fitted = std::move(images.fitted);
    loaded->texts = std::move(images.texts);
    loaded->text_images = std::move(images.text_images);
    for (std::size_t i = 0; i < slides.size(); ++i) {
        if (images.clip_seconds[i])
            loaded->clips.push_back({slides[i].path, chosen.timing.run_frames[i]});
        else if (const std::optional<PhotoMotion>& motion = images.motions[i])
            loaded->clips.push_back({motion->path, images.timeline_images[i].motion_frames, motion->bytes, true});
        else
            loaded->clips.emplace_back();
    }
    loaded->clip_sound.assign(images.clip_sound.begin(), images.clip_sound.end());
    loaded->file_stamps = std::move(images.file_stamps);
    return SlideshowPlan(std::move(loaded));
}

}  // namespace

SlideshowPlan::SlideshowPlan(std::shared_ptr<const Loaded> loaded) : loaded_(std::move(loaded)) {}

const Slideshow& SlideshowPlan::slideshow() const { return loaded_->slideshow; }
const RenderPlan& SlideshowPlan::choices() const { return loaded_->choices; }
CanvasSize SlideshowPlan::canvas() const { return loaded_->canvas; }
int SlideshowPlan::fps() const { return loaded_->fps; }
std::size_t SlideshowPlan::frame_count() const { return loaded_->timeline.entries.size(); }
double SlideshowPlan::seconds() const {
    return static_cast<double>(frame_count()) / loaded_->fps;
}

PictureText draw_picture_text(const SlideText& text, CanvasSize set_for, CanvasSize canvas) {
    if (text.caption.empty() && text.date_stamp.empty()) return nullptr;
    auto images = slide_text_images(text, set_for.width, set_for.height, canvas.width, canvas.height);
    if (images.empty()) return nullptr;
    return std::make_shared<const std::vector<TextImage>>(std::move(images));
}

RecipeMaker SlideshowPlan::Loaded::frame_maker() const {
    return with_clips(fitted_image_maker(fitted, zoom_centres, text_images), clips, fitted, text_images,
                      slideshow.resize, canvas, fps);
}

SlideshowPlan plan(const Slideshow& slideshow, ProgressSink* progress,
                   const std::atomic<bool>* cancel) {
    return plan_on_canvas(slideshow, canvas_size(slideshow.canvas), progress, cancel);
}

// Running out of memory or threads can happen at any step, in any layer;
// it ends the call like every other failure.
SlideshowPlan plan_on_canvas(const Slideshow& slideshow, CanvasSize canvas,
                             ProgressSink* progress, const std::atomic<bool>* cancel) {
    // The video itself, or a canvas that stands for itself.
    return plan_on_canvas(slideshow, canvas, ReducedPlan{canvas, 2}, progress, cancel);
}

SlideshowPlan plan_on_canvas(const Slideshow& slideshow, CanvasSize canvas, const ReducedPlan& reduced,
                             ProgressSink* progress, const std::atomic<bool>* cancel) {
    try {
        return make_plan(slideshow, canvas, reduced, progress, cancel);
    } catch (const std::bad_alloc&) {
        throw EngineError(ErrorKind::out_of_memory, "not enough memory to plan the video");
    } catch (const ThreadStartError& error) {
        throw EngineError(ErrorKind::out_of_threads, error.what(), error.where());
    }
}

std::optional<double> described_seconds(const Slideshow& slideshow) {
    const bool music_timed = !slideshow.music.path.empty() &&
                             (slideshow.music.beat_sync || slideshow.music.fit_music);
    const bool with_clip = std::any_of(slideshow.slides.begin(), slideshow.slides.end(),
                                       [](const Slide& slide) { return is_clip_path(slide.path); });
    if (music_timed || with_clip) return std::nullopt;
    std::vector<std::optional<double>> own_seconds;
    for (const Slide& slide : slideshow.slides) own_seconds.push_back(slide.seconds);
    const PictureTiming timing =
        fixed_timing(slideshow.slides.size(), slideshow.seconds_per_slide, VIDEO_FPS, own_seconds);
    return video_seconds(timing);
}

std::vector<Slide> slides_in_video_order(const Slideshow& slideshow) {
    return cover_first(slideshow.slides, static_cast<long long>(slideshow.cover));
}

}  // namespace vistaloom
