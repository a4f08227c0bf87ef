// SPDX-License-Identifier: GPL-2.0-or-later
#include <vistaloom/render.h>
#include <vistaloom/render_options.h>
#include <vistaloom/slideshow_plan.h>
#include <vistaloom/video_engine.h>
#include "plan_on_canvas.h"

namespace vistaloom {

// The engine's older entry: a list of paths in video order and the window's
// settings, over plan() and render().
std::string VideoEngine::create_video(const std::vector<std::string>& image_paths,
                                      const std::string& audio_path,
                                      const std::string& output_path, double duration_per_img,
                                      int transition_interval, const std::string& mode,
                                      const std::string& fade_audio, ProgressSink* logger,
                                      const RenderOptions& options) const {
    Slideshow show;
    // A size that matches no shape leaves the slideshow's default canvas; the exact width and
    // height still go to plan_on_canvas() below.
    if (const auto shape = shape_of(CanvasSize{width, height})) show.canvas = *shape;
    for (const std::string& path : image_paths) show.slides.push_back({path, std::nullopt, {}});
    show.seconds_per_slide = duration_per_img;
    show.transition_interval = transition_interval;
    show.resize = parse_resize_mode(mode);
    show.framing = options.framing;
    show.seed = options.seed;
    // An empty path has to become an empty list, not a list holding one song without a name.
    show.music.songs = audio_path.empty() ? std::vector<std::string>() : std::vector{audio_path};
    show.music.fade = parse_fade_mode(fade_audio);
    show.music.beat_sync = options.beat_sync;
    show.music.fit_music = options.fit_music;

    const SlideshowPlan planned = plan_on_canvas(show, {width, height}, logger, options.cancel);
    // Called before any rendering, so the caller has the choices even when the render is then
    // cancelled or fails.
    if (options.on_plan) options.on_plan(planned.choices());
    // With a frames directory set, the frames go there and output_path is not handed to any
    // renderer.
    if (options.frames_dir.empty()) {
        render(planned, output_path, logger, options.cancel);
    } else {
        render_frames(planned, options.frames_dir, logger, options.cancel);
    }
    // The path comes back as it was given, in the frames case too.
    return output_path;
}

}  // namespace vistaloom
