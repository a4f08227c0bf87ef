// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include <vistaloom/frame.h>
#include "task_group.h"
#include "text_image.h"
#include "timeline.h"
#include "view_path.h"
#include "zoom.h"

namespace vistaloom {

// Makes the frame of one recipe. `inputs` holds, for a transition, the
// frames of its outgoing and incoming recipes; it is empty for a shot.
using RecipeMaker = std::function<FramePtr(const FrameRecipe& recipe, std::span<const FramePtr> inputs)>;

// The text laid over one picture's frames, drawn once for the canvas's size.
using PictureText = std::shared_ptr<const std::vector<TextImage>>;

// A picture moving along a view path: its boxes, and the size of the
// frames that show them.
struct ShotView {
    ViewMotion motion;
    int width = 0;
    int height = 0;
};

// A picture to zoom, the point its zoom grows around (none: its centre) and
// the text that stands over it (none: no text); or a picture whose frames
// are the boxes of its view path (ShotRecipe::view_time), under its text.
struct ShotPicture {
    FramePtr picture;
    std::optional<ZoomCentre> centre;
    PictureText text;
    std::optional<ShotView> view = std::nullopt;
};

// The maker of the video's frames: shots zoom the picture `shot_picture`
// gives for their image and lay its text over the zoomed frame, so the text
// stands still while the picture zooms and, being part of the shot's frame,
// leaves and arrives with it in a transition; transitions mix their inputs.
RecipeMaker picture_maker(std::function<ShotPicture(std::size_t image)> shot_picture);

// The maker of the real video: shots zoom the fitted images (indexed by
// ShotRecipe::image) about their zoom centres (when `centres` has one for
// the image), under their text (when `texts` has some for the image).
RecipeMaker fitted_image_maker(std::vector<FramePtr> fitted,
                               std::vector<std::optional<ZoomCentre>> centres = {},
                               std::vector<PictureText> texts = {});

// Hands out the frames of a timeline in order while the shared worker pool
// makes the next ones ahead of time, one task per frame. Each recipe is made
// once and kept only while a later entry (or a transition made from it)
// still needs it, so memory holds a few frames, not the video.
class FrameStream {
public:
    struct Options {
        // How many frames are made at once.
        int workers = 2;
        // How many distinct frames may be made ahead of the one asked for.
        int lookahead = 4;
        // Keep the kernels of each frame on the thread making it rather than
        // splitting them across cores that other frames and the encoder use.
        bool serial_kernels = true;
        // Tested between frames; when set, frame() throws RenderCancelled.
        const std::atomic<bool>* cancel = nullptr;
    };

    // Sends the first frames to the pool. Throws ThreadStartError when the
    // pool cannot be started.
    FrameStream(const Timeline& timeline, RecipeMaker maker, Options options);
    // Waits for the frames being made; those not yet started are not made.
    ~FrameStream();
    FrameStream(const FrameStream&) = delete;
    FrameStream& operator=(const FrameStream&) = delete;

    std::size_t size() const { return timeline_.entries.size(); }

    // The frame of entry `entry`. Entries are asked for in order (an entry
    // may be asked for again, an earlier one not). Rethrows the error that
    // making the frame raised.
    FramePtr frame(std::size_t entry);

private:
    // The frame of one recipe. Every recipe has its slot from the start, so
    // making a frame needs no memory for its bookkeeping: whatever happens,
    // a frame being made ends ready (with its frame or its error) or is
    // dropped, and nothing waits for a slot that never comes.
    struct Slot {
        enum class State { empty, making, ready };
        State state = State::empty;
        FramePtr frame;
        std::exception_ptr error;
    };

    void plan_work();
    void stop_tasks();
    std::size_t window_end() const;
    void send_work();
    void make_next();
    FramePtr obtain(std::size_t recipe);
    bool cancelled() const;

    const Timeline& timeline_;
    RecipeMaker maker_;
    Options options_;

    // Fixed after construction.
    std::vector<std::size_t> units_;          // recipes in order of first display
    std::vector<std::size_t> unit_of_entry_;  // the last unit shown by each entry
    std::vector<std::size_t> last_use_;       // per recipe: the last entry needing it

    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Slot> slots_;                 // per recipe; emptied after last use
    std::vector<std::size_t> release_order_;  // recipes by last use
    std::size_t released_ = 0;                // of release_order_
    std::size_t next_unit_ = 0;
    std::size_t consumer_unit_ = 0;
    std::size_t consumer_entry_ = 0;
    int queued_ = 0;   // tasks sent that have not started
    int running_ = 0;  // tasks making a frame
    bool stopping_ = false;

    TaskGroup tasks_;
};

}  // namespace vistaloom
