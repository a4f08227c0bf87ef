// SPDX-License-Identifier: GPL-2.0-or-later
#include "plan_on_canvas.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <utility>

#include <vistaloom/clip_types.h>
#include <vistaloom/engine_error.h>
#include <vistaloom/frame_rate.h>
#include "cancel_check.h"
#include "card_slides.h"
#include "load_slides.h"
#include "music_chosen.h"
#include "music_start.h"
#include "music_timing.h"
#include "plan.h"
#include "planned_video.h"
#include "progress_report.h"
#include "random_choices.h"
#include "song_layout.h"
#include "threads.h"

namespace vistaloom {
namespace {

// Turns a slideshow into a finished plan: slides are loaded, timed, given their runs, assembled
// into a timeline and described. The steps share one PlannedVideo and must keep their order in
// make_plan, as runs come from the timing, the video's length from the timeline, and the songs and
// the description from that length. The public calls for a plan all end in make_plan.
// described_seconds stands apart and gives the length without making a plan, where the description
// alone settles it.
double video_seconds(const PictureTiming& timing) {
    double frames = 0;
    for (const int run : timing.run_frames) frames += run;
    return frames / VIDEO_FPS;
}

// Each picture's hold: even, or following the music when asked. The
// timing's beats are there only when it follows the music.
struct ChosenTiming {
    PictureTiming timing;
    // Empty when the fixed timing stands; describe then leaves the plan's music timing unset.
    std::optional<MusicTimed> music;
    double music_start = 0;  // where in the song the music begins
};

// Several songs as they play under the video: as laid out for the timing,
// or, for a video whose length the music does not set, up to its end.
std::vector<LaidSong> songs_under(const Slideshow& show, const ChosenTiming& chosen, double video_sec,
                                  const ProgressReport& report, const std::atomic<bool>* cancel) {
    if (!several_songs(show.music) || !music_chosen(show.music)) return {};
    // The layout that came with the music's timing is copied and used again, so the songs stay
    // where that timing had them.
    SongLayout layout = chosen.music && chosen.music->layout
                            ? *chosen.music->layout
                            : lay_out_songs(show.music, chosen.music_start, video_sec, false, report, cancel);
    return cut_to_video(std::move(layout), video_sec).songs;
}

// Makes the fixed timing first, as its length is needed to find where the music starts, then
// offers the same request to time_to_music. When that returns nothing the fixed timing is used,
// and the music start found on the way is kept.
ChosenTiming choose_timing(const Slideshow& show, const std::vector<PlannedSlide>& slides,
                           const ProgressReport& report, const std::atomic<bool>* cancel) {
    TimingRequest request;
    request.pictures = slides.size();
    request.seconds_per_image = show.seconds_per_slide;
    request.transition_interval = show.transition_interval;
    request.joins = planned_joins(slides);
    std::vector<std::optional<double>> clip_seconds;
    // Both lists get one entry per slide, so an index means the same slide in each. A photo set to
    // 4 s followed by a clip of 7.5 s gives own seconds {4, none} and clip seconds {none, 7.5}.
    for (const PlannedSlide& slide : slides) {
        // A clip's seconds are its length.
        request.own_seconds.push_back(slide.clip ? std::nullopt : slide.slide.seconds);
        clip_seconds.push_back(slide.clip ? std::optional(slide.clip->seconds) : std::nullopt);
    }
    // Without a clip among the slides the request's list stays as it was made, not a list of empty
    // entries.
    if (std::any_of(slides.begin(), slides.end(), [](const PlannedSlide& slide) { return slide.clip.has_value(); }))
        request.clip_seconds = std::move(clip_seconds);
    PictureTiming fixed = fixed_timing(request.pictures, request.seconds_per_image, VIDEO_FPS,
                                       request.own_seconds, request.clip_seconds);
    // The best part is chosen for the video the fixed timing makes.
    MusicSettings music = show.music;
    // Written to a copy, so the timing works from the seconds found here while the slideshow's own
    // settings stay as given.
    music.start = {false, music_start_for(show.music, video_seconds(fixed), cancel)};
    if (auto timed = time_to_music(music, request, report, cancel)) {
        PictureTiming timing = timed->timing;
        return {std::move(timing), std::move(timed), music.start.seconds};
    }
    return {std::move(fixed), std::nullopt, music.start.seconds};
}

// Each slide's run, of a moving photo's the frames its video plays, and
// the view path its still's run makes.
void place_runs(std::vector<PlannedSlide>& slides, const PictureTiming& timing) {
    // Relies on the timing having a run for each slide, in the same order.
    for (std::size_t i = 0; i < slides.size(); ++i) {
        PlannedSlide& slide = slides[i];
        slide.run_frames = timing.run_frames[i];
        if (slide.motion) {
            const auto frames = static_cast<int>(std::lround(slide.motion->seconds * VIDEO_FPS));
            // At least one frame, but never more than the run, which wins if the two limits clash.
            // With a run of 90 frames, a video of 120 plays 90 of them, and one that rounds to 0
            // plays 1.
            slide.motion_frames = std::min(std::max(frames, 1), slide.run_frames);
        }
        // Needs both the path asked for and a picture fitted for it. The path gets the frames left
        // after the video: a run of 90 with 60 of video leaves it 30.
        if (slide.fitted.view && slide.slide.view) {
            slide.view = made_view_path(*slide.slide.view, slide.fitted.view->frame,
                                        slide.run_frames - slide.motion_frames, VIDEO_FPS);
        }
    }
}

// Places the pictures one after another, reporting each.
Timeline assemble(const std::vector<PlannedSlide>& slides, TimelineBuilder builder,
                  const ProgressReport& report, const std::atomic<bool>* cancel) {
    const std::size_t n = slides.size();
    const std::vector<Join> joins = planned_joins(slides);
    report.assembling(0, n);
    for (std::size_t i = 0; i < n; ++i) {
        // Looked at before each picture, so a cancel is noticed between pictures and not just at
        // the end.
        check_cancel(cancel);
        TimelineImage image = timeline_image(slides[i]);
        // timeline_image leaves the join at its default, so the one chosen by the slide before is
        // put in here.
        image.join = joins[i];
        // A picture framed about a zoom centre zooms in sub-pixel steps.
        builder.add_image_frames(image, slides[i].run_frames, slides[i].fitted.zoom_centre.has_value());
        report.assembling(i + 1, n);
    }
    return builder.take();
}

RenderPlan describe(const PlannedVideo& video, const TransitionPool& pool, const ChosenTiming& chosen) {
    const Slideshow& show = video.slideshow;
    RenderPlan settings;
    settings.canvas = show.canvas;
    settings.width = video.canvas.width;
    settings.height = video.canvas.height;
    // From the timing in use, which may differ from the seconds the slideshow asked for when the
    // music set it.
    settings.seconds_per_image = chosen.timing.seconds_per_image;
    settings.transition_interval = show.transition_interval;
    settings.resize = show.resize;
    settings.framing = show.framing;
    std::vector<TimelineImage> images;
    for (const PlannedSlide& slide : video.slides) images.push_back(timeline_image(slide));
    RenderPlan plan = describe_plan(std::move(settings), images, pool, video.timeline);
    // Relies on describe_plan returning an image for each one passed in, in the same order, since
    // both lists are read with one index.
    for (std::size_t i = 0; i < video.slides.size(); ++i) {
        const PlannedSlide& slide = video.slides[i];
        RenderPlan::Image& image = plan.images[i];
        // The position in the video is not the row in the list: the cover moves to the front and a
        // Live Photo's MOV may be left out.
        image.slide = slide.list_row;
        image.seconds = slide.slide.seconds;
        image.caption = slide.slide.caption;
        image.caption_style = slide.text.style;
        image.date_stamp = slide.text.date_stamp;
        image.card = slide.card;
        if (slide.card) {
            image.card_title = slide.text.card_title;
            image.card_subtitle = slide.text.card_subtitle;
        }
        if (slide.clip) {
            image.clip_seconds = slide.clip->seconds;
            image.clip_cut = slide.clip->cut;
        }
        // Worked back from the planned frames, so a video cut short by its run is described by
        // what plays and not by its full length.
        if (slide.motion) image.motion_seconds = static_cast<double>(slide.motion_frames) / VIDEO_FPS;
        // Points in the source, given just for a trimmed slide: a clip that starts at 2 s and
        // plays for 5 s has in 2 and out 7.
        if (slide.slide.trimmed() && slide.clip) {
            image.clip_in = slide.clip->in;
            image.clip_out = slide.clip->in + slide.clip->seconds;
        } else if (slide.slide.trimmed() && slide.motion) {
            image.clip_in = slide.motion->from;
            image.clip_out = slide.motion->from + slide.motion->seconds;
        }
        if (slide.view) {
            image.view = slide.view->path;
            image.view_capped = slide.view->capped;
        }
        // The last slide leads into nothing.
        if (i + 1 < video.slides.size() && !(slide.slide.transition == SlideTransition{}))
            plan.chosen_transitions = true;
    }
    if (chosen.music) {
        // Beats after the end are dropped and one right on it is kept: in a video of 10 s, a beat
        // at 10.0 stays and one at 10.2 goes.
        const double video_sec = video.seconds();
        plan.music_timing = RenderPlan::MusicTiming{chosen.timing.on_beats, {}, {}};
        for (const double beat : chosen.music->beats) {
            if (beat <= video_sec) plan.music_timing->beats.push_back(beat);
        }
        for (const double beat : chosen.music->downbeats) {
            if (beat <= video_sec) plan.music_timing->downbeats.push_back(beat);
        }
    }
    plan.music_start = chosen.music_start;
    for (const LaidSong& song : video.songs)
        plan.songs.push_back({song.path, song.from, song.start, song.seconds, song.crossfade_in});
    if (show.framing == Framing::faces) {
        for (const PlannedSlide& slide : video.slides) {
            RenderPlan::ImageFraming& framing = plan.framings.emplace_back();
            framing.faces = slide.fitted.faces;
            framing.window = slide.fitted.window;
            // A picture without a zoom centre is described with the middle of the canvas, which is
            // (960, 540) at 1920 × 1080.
            const ZoomCentre centre = slide.fitted.zoom_centre.value_or(
                ZoomCentre{video.canvas.width / 2.0, video.canvas.height / 2.0});
            framing.zoom_centre_x = centre.x;
            framing.zoom_centre_y = centre.y;
        }
    }
    return plan;
}

std::shared_ptr<const PlannedVideo> make_plan(const Slideshow& show, CanvasSize canvas,
                                              const ReducedPlan& reduced, ProgressSink* sink,
                                              const std::atomic<bool>* cancel) {
    const ProgressReport report(sink);
    auto video = std::make_shared<PlannedVideo>();
    video->slideshow = show;
    video->canvas = canvas;
    video->text_canvas = reduced.video;
    video->decode_margin = reduced.decode_margin;
    // Taken ahead of the steps that read the music, so it tells the file as the plan found it. It
    // covers the first song alone.
    if (!show.music.songs.empty()) video->music_stamp = file_stamp(show.music.songs.front());
    // One seeded source serves the loading of the slides and then the shuffle of transitions.
    // Adding a draw or swapping the two can change the video that a given seed makes.
    RandomChoices random(show.seed);

    // Cards go in before the timing, so they get runs, joins and places on the timeline as the
    // other slides do.
    video->slides = with_cards(load_slides(slides_to_plan(show), show, canvas, reduced, random, report, cancel),
                               show, canvas, reduced.video);
    const TransitionPool pool = random.shuffled(ALL_TRANSITIONS);
    const ChosenTiming chosen = choose_timing(show, video->slides, report, cancel);
    // Has to come before assemble, which reads the run and motion frames set here; until then they
    // are 0.
    place_runs(video->slides, chosen.timing);
    video->timeline =
        assemble(video->slides, TimelineBuilder(VIDEO_FPS, TRANSITION_FRAMES, show.transition_interval, pool),
                 report, cancel);
    report.assembled();
    // seconds() counts the timeline's entries, so it would give 0 before the timeline is
    // assembled.
    video->songs = songs_under(show, chosen, video->seconds(), report, cancel);
    video->choices = describe(*video, pool, chosen);
    return video;
}

}  // namespace

SlideshowPlan plan(const Slideshow& slideshow, ProgressSink* progress,
                   const std::atomic<bool>* cancel) {
    return plan_on_canvas(slideshow, canvas_size(slideshow.canvas), progress, cancel);
}

// Naming the canvas itself as the video's makes the text canvas equal to it; the 2 is the decode
// margin, the same as PlannedVideo's default.
SlideshowPlan plan_on_canvas(const Slideshow& slideshow, CanvasSize canvas,
                             ProgressSink* progress, const std::atomic<bool>* cancel) {
    // The video itself, or a canvas that stands for itself.
    return plan_on_canvas(slideshow, canvas, ReducedPlan{canvas, 2}, progress, cancel);
}

// Running out of memory or threads can happen at any step, in any layer;
// it ends the call like every other failure.
SlideshowPlan plan_on_canvas(const Slideshow& slideshow, CanvasSize canvas, const ReducedPlan& reduced,
                             ProgressSink* progress, const std::atomic<bool>* cancel) {
    // Just these two kinds are translated. An EngineError thrown by a step passes through
    // unchanged, and the half-made video is freed as the call unwinds.
    try {
        return SlideshowPlan(make_plan(slideshow, canvas, reduced, progress, cancel));
    } catch (const std::bad_alloc&) {
        throw EngineError(ErrorKind::out_of_memory, "not enough memory to plan the video");
    } catch (const ThreadStartError& error) {
        throw EngineError(ErrorKind::out_of_threads, error.what(), error.where());
    }
}

// Uses the fixed timing, as choose_timing does when the music sets none. Returns nothing when the
// length hangs on music, on a clip or on a number of cards that the description does not settle.
std::optional<double> described_seconds(const Slideshow& slideshow) {
    const bool music_timed = !slideshow.music.songs.empty() &&
                             (slideshow.music.beat_sync || slideshow.music.fit_music);
    const bool with_clip = std::any_of(slideshow.slides.begin(), slideshow.slides.end(),
                                       [](const Slide& slide) { return is_clip_path(slide.path); });
    const std::optional<int> cards = described_card_count(slideshow);
    if (music_timed || with_clip || !cards) return std::nullopt;
    std::vector<std::optional<double>> own_seconds;
    for (const Slide& slide : slideshow.slides) own_seconds.push_back(slide.seconds);
    // Cards count as pictures too: three slides and two cards make five entries, the last two with
    // the cards' own seconds.
    own_seconds.insert(own_seconds.end(), static_cast<std::size_t>(*cards), slideshow.cards.seconds);
    const PictureTiming timing =
        fixed_timing(own_seconds.size(), slideshow.seconds_per_slide, VIDEO_FPS, own_seconds);
    return video_seconds(timing);
}

}  // namespace vistaloom
