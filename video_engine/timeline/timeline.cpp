// SPDX-License-Identifier: GPL-2.0-or-later
#include "timeline.h"

#include <algorithm>

#include <vistaloom/engine_error.h>
#include "zoom.h"

namespace vistaloom {

bool use_transition(int transition_interval, int idx) {
    if (transition_interval == NO_TRANSITIONS) return false;
    if (transition_interval == 0) return true;
    return idx > 0 && idx % transition_interval == 0;
}

bool join_has_transition(const Join& join, int transition_interval, int idx) {
    return idx >= 1 && join.transition.value_or(use_transition(transition_interval, idx));
}

TimelineBuilder::TimelineBuilder(int fps, int trans_frames_n, int transition_interval,
                                 TransitionPool pool)
    : fps_(fps), trans_frames_n_(trans_frames_n), transition_interval_(transition_interval),
      pool_(pool) {}

// The recipes of one image's run, in display order: one recipe per distinct
// picture of the run.
std::vector<std::size_t> TimelineBuilder::add_run(const TimelineImage& image, int run_frames,
                                                  bool sub_pixel_zoom) {
    if (image.moving) {
        std::vector<std::size_t> run;
        run.reserve(static_cast<std::size_t>(std::max(0, run_frames)));
        for (int moment = 0; moment < run_frames; ++moment) {
            run.push_back(timeline_.recipes.size());
            timeline_.recipes.emplace_back(ShotRecipe{images_added_, 1.0, moment});
        }
        return run;
    }
    std::vector<std::size_t> run;
    const int motion_frames = std::clamp(image.motion_frames, 0, std::max(0, run_frames));
    for (int moment = 0; moment < motion_frames; ++moment) {
        run.push_back(timeline_.recipes.size());
        timeline_.recipes.emplace_back(ShotRecipe{images_added_, 1.0, moment, true});
    }
    if (motion_frames == run_frames && motion_frames > 0) return run;
    if (image.on_view) {
        // A picture of its own at every frame of the path; one for a path
        // that stands still.
        const int count = run_frames - motion_frames;
        for (int k = 0; k < count; ++k) {
            if (k == 0 || image.view_moves) {
                const double t = static_cast<double>(k) / std::max(count - 1, 1);
                timeline_.recipes.emplace_back(ShotRecipe{images_added_, 1.0, 0, false, t});
            }
            run.push_back(timeline_.recipes.size() - 1);
        }
        return run;
    }
    const RunPictures pictures = run_pictures(image.width, image.height, image.zoom_type,
                                              run_frames - motion_frames, !sub_pixel_zoom);
    const std::size_t first_recipe = timeline_.recipes.size();
    for (const double scale : pictures.scales) {
        timeline_.recipes.emplace_back(ShotRecipe{images_added_, scale});
    }
    run.reserve(run.size() + pictures.picture_of.size());
    for (const int picture : pictures.picture_of) {
        run.push_back(first_recipe + static_cast<std::size_t>(picture));
    }
    return run;
}

void TimelineBuilder::add_image(const TimelineImage& image, double duration_per_img,
                                bool sub_pixel_zoom) {
    add_image_frames(image, run_frame_count(duration_per_img, fps_), sub_pixel_zoom);
}

void TimelineBuilder::add_image_frames(const TimelineImage& image, int run_frames,
                                       bool sub_pixel_zoom) {
    const int i = images_added_;
    const std::vector<std::size_t> run = add_run(image, run_frames, sub_pixel_zoom);
    auto& entries = timeline_.entries;
    if (join_has_transition(image.join, transition_interval_, i)) {
        const TransitionKind kind = image.join.kind.value_or(pool_[static_cast<std::size_t>(i) % pool_.size()]);
        if (entries.empty() || run.empty()) {
            throw EngineError(ErrorKind::internal, image.path,
                              std::string("no frame to ") + (entries.empty() ? "start" : "end") +
                                  " the transition into this image on (the images are shown for "
                                  "less than one frame)");
        }
        const int frames =
            image.join.frames
                ? std::clamp(*image.join.frames, 1, std::max(1, std::min(last_run_frames_, run_frames)))
                : trans_frames_n_;
        const int lead = frames_before_cut(frames);
        // The outgoing frame is taken before the overlap goes; with runs
        // shorter than the overlap it can itself be a transition frame.
        const std::size_t outgoing = entries.back();
        const std::size_t incoming = run.front();
        const auto overlap = std::min<std::size_t>(lead, entries.size());
        // A clip going out plays the frames the overlap covers, then holds
        // its last; one coming in holds its first until its run starts.
        const std::vector<std::size_t> covered(entries.end() - static_cast<std::ptrdiff_t>(overlap),
                                               entries.end());
        entries.resize(entries.size() - overlap);
        for (int index = 0; index < frames; ++index) {
            const auto at = static_cast<std::size_t>(index);
            const std::size_t from = last_moving_ && at < covered.size() ? covered[at] : outgoing;
            const bool plays_in = image.moving || image.motion_frames > 0;
            const std::size_t to =
                plays_in ? run[std::min(run.size() - 1, static_cast<std::size_t>(std::max(0, index - lead)))]
                             : incoming;
            entries.push_back(timeline_.recipes.size());
            timeline_.recipes.emplace_back(TransitionRecipe{kind, from, to, index, frames});
        }
        const auto skipped = std::min<std::size_t>(frames - lead, run.size());
        entries.insert(entries.end(), run.begin() + static_cast<std::ptrdiff_t>(skipped), run.end());
        timeline_.transitions.push_back({i, kind, frames});
    } else {
        entries.insert(entries.end(), run.begin(), run.end());
    }
    last_run_frames_ = run_frames;
    last_moving_ = image.moving;
    ++images_added_;
}

}  // namespace vistaloom
