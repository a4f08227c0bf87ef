#include "timeline.h"

#include <algorithm>
#include <map>

#include "engine_error.h"
#include "zoom.h"

namespace vistaloom {

bool use_transition(int transition_interval, int idx) {
    if (transition_interval == 999) return false;
    if (transition_interval == 0) return true;
    return idx > 0 && idx % transition_interval == 0;
}

TimelineBuilder::TimelineBuilder(int fps, int trans_frames_n, int transition_interval,
                                 TransitionPool pool)
    : fps_(fps), trans_frames_n_(trans_frames_n), transition_interval_(transition_interval),
      pool_(pool) {}

// The recipes of one image's run, in display order.
std::vector<std::size_t> TimelineBuilder::add_run(const TimelineImage& image,
                                                  double duration_per_img) {
    const int count = run_frame_count(duration_per_img, fps_);
    std::vector<std::size_t> run;
    run.reserve(std::max(count, 0));
    // Unzoomed frames are the fitted image itself; zoomed ones are equal
    // exactly when their scaled sizes are.
    std::map<std::pair<int, int>, std::size_t> by_scaled_size;
    std::size_t unzoomed = timeline_.recipes.size();
    bool have_unzoomed = false;
    for (int k = 0; k < count; ++k) {
        const double scale = run_frame_scale(image.zoom_type, k, count);
        if (zoom_is_identity(scale)) {
            if (!have_unzoomed) {
                unzoomed = timeline_.recipes.size();
                timeline_.recipes.emplace_back(ShotRecipe{images_added_, 1.0});
                have_unzoomed = true;
            }
            run.push_back(unzoomed);
            continue;
        }
        const ScaledSize size = zoom_scaled_size(image.width, image.height, scale);
        const auto [found, inserted] =
            by_scaled_size.try_emplace({size.width, size.height}, timeline_.recipes.size());
        if (inserted) timeline_.recipes.emplace_back(ShotRecipe{images_added_, scale});
        run.push_back(found->second);
    }
    return run;
}

void TimelineBuilder::add_image(const TimelineImage& image, double duration_per_img) {
    const int i = images_added_;
    const std::vector<std::size_t> run = add_run(image, duration_per_img);
    auto& entries = timeline_.entries;
    if (i >= 1 && use_transition(transition_interval_, i)) {
        const std::string_view kind = pool_[static_cast<std::size_t>(i) % pool_.size()];
        if (entries.empty() || run.empty()) {
            throw EngineError(image.path + ": no frame to " +
                              (entries.empty() ? "start" : "end") +
                              " the transition into this image on (the images are shown for "
                              "less than one frame)");
        }
        // The outgoing frame is taken before the overlap goes; with runs
        // shorter than the overlap it can itself be a transition frame.
        const std::size_t outgoing = entries.back();
        const std::size_t incoming = run.front();
        const auto overlap = std::min<std::size_t>(trans_frames_n_ / 2, entries.size());
        entries.resize(entries.size() - overlap);
        for (int index = 0; index < trans_frames_n_; ++index) {
            entries.push_back(timeline_.recipes.size());
            timeline_.recipes.emplace_back(
                TransitionRecipe{kind, outgoing, incoming, index, trans_frames_n_});
        }
        const auto skipped = std::min<std::size_t>(trans_frames_n_ / 2, run.size());
        entries.insert(entries.end(), run.begin() + static_cast<std::ptrdiff_t>(skipped), run.end());
        timeline_.transitions.push_back({i, kind});
    } else {
        entries.insert(entries.end(), run.begin(), run.end());
    }
    ++images_added_;
}

}  // namespace vistaloom
