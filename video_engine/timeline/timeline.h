// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <vistaloom/frame_rate.h>
#include <vistaloom/modes.h>

namespace vistaloom {

// Whether boundary `idx` (where image idx begins) gets a transition: never
// for NO_TRANSITIONS, always for 0, else when idx > 0 is a multiple of it.
bool use_transition(int transition_interval, int idx);

// How an image joins the one before it: as the interval and the pool have
// it, unless the slide before chose otherwise.
struct Join {
    std::optional<bool> transition = std::nullopt;      // none: use_transition decides
    std::optional<TransitionKind> kind = std::nullopt;  // none: the pool's for the boundary
    // The transition's length; none: the timeline's own. A length chosen so
    // is shortened to the shorter of the two runs it joins, so that it
    // reaches at most half of each.
    std::optional<int> frames = std::nullopt;
    friend bool operator==(const Join&, const Join&) = default;
};

// Whether image `idx` joins the one before it by a transition.
bool join_has_transition(const Join& join, int transition_interval, int idx);

// The twelve kinds in the order one generation uses them.
using TransitionPool = std::array<TransitionKind, 12>;

// How to make one frame of the video, without making it. Recipes are kept
// in a table and refer to each other by index.

// Fitted image `image` zoomed by `scale`. Within a run, frames of the same
// scaled size are equal, so one recipe (made with the first such scale)
// stands for all of them; an unzoomed frame is the fitted image itself.
struct ShotRecipe {
    int image = 0;
    double scale = 1.0;
    // For a moving picture (a clip): the frame of its run, counted from the
    // run's start, so the picture at moment / fps seconds of the clip.
    int moment = 0;
    // A moving photo's shot of its video (at `moment`), before its still.
    bool motion = false;
    // For a picture moving along a view path: how far along, 0 at its run's
    // first frame and 1 at its last.
    double view_time = 0;
};

// Frame `index` of an `n_frames` transition of `kind` between the frames of
// two other recipes.
struct TransitionRecipe {
    TransitionKind kind = TransitionKind::crossfade;
    std::size_t outgoing = 0;
    std::size_t incoming = 0;
    int index = 0;
    int n_frames = 0;
};

using FrameRecipe = std::variant<ShotRecipe, TransitionRecipe>;

struct TimelineTransition {
    int boundary = 0;
    TransitionKind kind = TransitionKind::crossfade;
    int frames = 0;
};

// The whole video as recipes: entry k is the recipe of frame k.
struct Timeline {
    std::vector<FrameRecipe> recipes;
    std::vector<std::size_t> entries;
    std::vector<TimelineTransition> transitions;  // in boundary order
};

// One image as the splice needs it: the size of its fitted frame and its
// zoom type. `path` names the image in errors.
struct TimelineImage {
    std::string path;
    int width = 0;
    int height = 0;
    ZoomType zoom_type = ZoomType::none;
    // A clip: never zoomed, a picture of its own at every frame of its run,
    // and playing on through the transitions into and out of it (its first
    // frame held before its run starts, its last after the run ends).
    bool moving = false;
    // A moving photo: its run's first frames (at most the run) are its
    // video's, played on through the transition into it as a clip's are;
    // the still follows, its zoom starting there.
    int motion_frames = 0;
    // The still moves along a view path: a picture of its own at every frame
    // of its run (ShotRecipe::view_time), or one for the run when the path
    // stands still.
    bool on_view = false;
    bool view_moves = false;
    // How it joins the image before it.
    Join join = {};
};

// Splices image runs into a timeline one image at a time, exactly as the
// frames themselves would be spliced: each run joins the previous ones by a
// straight cut or, where its join says so (by default where use_transition
// does), by a transition (by default of trans_pool[i mod 12], of
// trans_frames_n frames) that replaces the last frames_before_cut of the
// timeline so far and the rest of its length at the start of the run. The
// transition starts from the timeline's last frame as it is before those
// frames are removed.
class TimelineBuilder {
public:
    TimelineBuilder(int fps, int trans_frames_n, int transition_interval, TransitionPool pool);

    // Adds the next image's run of trunc(duration_per_img × fps) frames.
    // A sub-pixel zoom (about a zoom centre) shows a picture of its own at
    // every scale. Throws EngineError when a transition has no frame to
    // start or end on (runs of no frames).
    void add_image(const TimelineImage& image, double duration_per_img,
                   bool sub_pixel_zoom = false);
    // The same with the run's length in frames, for runs of differing lengths.
    void add_image_frames(const TimelineImage& image, int run_frames, bool sub_pixel_zoom = false);

    const Timeline& timeline() const { return timeline_; }
    Timeline take() { return std::move(timeline_); }

private:
    std::vector<std::size_t> add_run(const TimelineImage& image, int run_frames, bool sub_pixel_zoom);

    int fps_;
    int trans_frames_n_;
    int transition_interval_;
    TransitionPool pool_;
    int images_added_ = 0;
    int last_run_frames_ = 0;
    bool last_moving_ = false;
    Timeline timeline_;
};

}  // namespace vistaloom
