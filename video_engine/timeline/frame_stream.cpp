// SPDX-License-Identifier: GPL-2.0-or-later
#include "frame_stream.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <optional>
#include <utility>
#include <variant>

#include <vistaloom/engine_error.h>
#include "parallel.h"
#include "text_overlay.h"
#include "transitions.h"
#include "zoom.h"

namespace vistaloom {
namespace {

constexpr std::size_t not_used = static_cast<std::size_t>(-1);
// How often a waiting caller looks at the cancel flag, which is set without
// notifying anyone.
constexpr std::chrono::milliseconds cancel_poll{20};

}  // namespace

RecipeMaker picture_maker(std::function<ShotPicture(std::size_t image)> shot_picture) {
    return [shot_picture = std::move(shot_picture)](
               const FrameRecipe& recipe, std::span<const FramePtr> inputs) -> FramePtr {
        if (const auto* shot = std::get_if<ShotRecipe>(&recipe)) {
            const ShotPicture shown = shot_picture(static_cast<std::size_t>(shot->image));
            if (shown.view) {
                const ShotView& view = *shown.view;
                RgbImage pixels =
                    view_frame(shown.picture->view(), view.motion.box_at(shot->view_time), view.width, view.height);
                if (shown.text) draw_text_images(pixels, *shown.text);
                return make_frame(std::move(pixels));
            }
            if (!shown.text || shown.text->empty()) {
                return zoom_frame(shown.picture, shot->scale, shown.centre);
            }
            RgbImage pixels = zoom_pixels(shown.picture, shot->scale, shown.centre);
            draw_text_images(pixels, *shown.text);
            return make_frame(std::move(pixels));
        }
        const auto& transition = std::get<TransitionRecipe>(recipe);
        return transition_frame(*inputs[0], *inputs[1], transition.kind, transition.index,
                                transition.n_frames);
    };
}

RecipeMaker fitted_image_maker(std::vector<FramePtr> fitted,
                               std::vector<std::optional<ZoomCentre>> centres,
                               std::vector<PictureText> texts) {
    centres.resize(fitted.size());
    texts.resize(fitted.size());
    return picture_maker([fitted = std::move(fitted), centres = std::move(centres),
                          texts = std::move(texts)](std::size_t image) -> ShotPicture {
        return {fitted.at(image), centres.at(image), texts.at(image)};
    });
}

FrameStream::FrameStream(const Timeline& timeline, RecipeMaker maker, Options options)
    : timeline_(timeline),
      maker_(std::move(maker)),
      options_(options),
      tasks_(WorkerPool::shared()) {
    options_.workers = std::max(1, options_.workers);
    options_.lookahead = std::max(1, options_.lookahead);
    plan_work();
    slots_.resize(timeline_.recipes.size());
    try {
        std::lock_guard lock(mutex_);
        send_work();
    } catch (...) {
        stop_tasks();
        throw;
    }
}

FrameStream::~FrameStream() { stop_tasks(); }

void FrameStream::stop_tasks() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    tasks_.close();
}

// Orders the work by first display and finds how long each frame is needed:
// a transition frame needs its two inputs for as long as it is itself needed.
void FrameStream::plan_work() {
    const auto& entries = timeline_.entries;
    const auto& recipes = timeline_.recipes;
    last_use_.assign(recipes.size(), not_used);
    std::vector<bool> scheduled(recipes.size(), false);
    unit_of_entry_.reserve(entries.size());
    std::vector<std::size_t> pending;
    for (std::size_t entry = 0; entry < entries.size(); ++entry) {
        const std::size_t shown = entries[entry];
        if (!scheduled[shown]) {
            scheduled[shown] = true;
            units_.push_back(shown);
        }
        unit_of_entry_.push_back(units_.size() - 1);
        pending.assign(1, shown);
        while (!pending.empty()) {
            const std::size_t recipe = pending.back();
            pending.pop_back();
            if (last_use_[recipe] == entry) continue;
            last_use_[recipe] = entry;
            if (const auto* transition = std::get_if<TransitionRecipe>(&recipes[recipe])) {
                pending.push_back(transition->outgoing);
                pending.push_back(transition->incoming);
            }
        }
    }
    for (std::size_t recipe = 0; recipe < recipes.size(); ++recipe) {
        if (last_use_[recipe] != not_used) release_order_.push_back(recipe);
    }
    std::stable_sort(release_order_.begin(), release_order_.end(),
                     [&](std::size_t a, std::size_t b) { return last_use_[a] < last_use_[b]; });
}

bool FrameStream::cancelled() const {
    return options_.cancel && options_.cancel->load(std::memory_order_relaxed);
}

// The end of the units that may be started: the look-ahead past the one
// the caller shows.
std::size_t FrameStream::window_end() const {
    return std::min(units_.size(), consumer_unit_ + static_cast<std::size_t>(options_.lookahead));
}

// Sends a task for each frame that may be started now: at most `workers`
// at a time, none beyond the look-ahead. A task waits for nothing but frames
// that other running tasks are making, so it never holds a pool thread
// idle. Called with mutex_ held.
void FrameStream::send_work() {
    while (!stopping_ && !cancelled() && queued_ + running_ < options_.workers &&
           next_unit_ + static_cast<std::size_t>(queued_) < window_end()) {
        tasks_.submit([this] { make_next(); });
        ++queued_;
    }
}

// A task takes its frame when it starts, not when it is sent, so that it
// skips what the caller has passed meanwhile.
void FrameStream::make_next() {
    std::optional<ScopedSerialKernels> serial;
    if (options_.serial_kernels) serial.emplace();
    std::unique_lock lock(mutex_);
    --queued_;
    std::size_t recipe = not_used;
    while (recipe == not_used && !stopping_ && !cancelled() && next_unit_ < window_end()) {
        const std::size_t unit = units_[next_unit_++];
        // Skipped entries need nothing made.
        if (last_use_[unit] >= consumer_entry_) recipe = unit;
    }
    if (recipe == not_used) return;
    ++running_;
    lock.unlock();
    try {
        obtain(recipe);
    } catch (...) {
        // Kept in the recipe's slot; the caller rethrows it when it gets there.
    }
    lock.lock();
    --running_;
    try {
        send_work();
    } catch (...) {
        // No memory to queue the next task: the waiting caller sends it again.
    }
}

// The frame of `recipe`: already made, being made by another thread (then
// waits for it), or made here, with its inputs first.
FramePtr FrameStream::obtain(std::size_t recipe) {
    {
        std::unique_lock lock(mutex_);
        Slot& slot = slots_[recipe];
        changed_.wait(lock, [&] { return slot.state != Slot::State::making; });
        if (slot.state == Slot::State::ready) {
            if (slot.error) std::rethrow_exception(slot.error);
            return slot.frame;
        }
        slot.state = Slot::State::making;
    }
    FramePtr frame;
    std::exception_ptr error;
    try {
        const FrameRecipe& description = timeline_.recipes[recipe];
        std::array<FramePtr, 2> inputs;
        std::span<const FramePtr> given;
        if (const auto* transition = std::get_if<TransitionRecipe>(&description)) {
            inputs = {obtain(transition->outgoing), obtain(transition->incoming)};
            given = inputs;
        }
        frame = maker_(description, given);
    } catch (...) {
        error = std::current_exception();
    }
    {
        std::lock_guard lock(mutex_);
        // The slot was emptied meanwhile only if every entry needing it has
        // been passed.
        Slot& slot = slots_[recipe];
        if (slot.state == Slot::State::making) {
            slot.state = Slot::State::ready;
            slot.frame = frame;
            slot.error = error;
        }
    }
    changed_.notify_all();
    if (error) std::rethrow_exception(error);
    return frame;
}

FramePtr FrameStream::frame(std::size_t entry) {
    const auto& entries = timeline_.entries;
    if (entry >= entries.size()) {
        throw EngineError(ErrorKind::internal, "frame " + std::to_string(entry) +
                                                   " asked of a video of " +
                                                   std::to_string(entries.size()) + " frames");
    }
    std::unique_lock lock(mutex_);
    if (entry < consumer_entry_)
        throw EngineError(ErrorKind::internal, "frames must be asked for in order");
    // Frames needed only by earlier entries are done with.
    while (released_ < release_order_.size() && last_use_[release_order_[released_]] < entry) {
        slots_[release_order_[released_++]] = Slot{};
    }
    consumer_entry_ = entry;
    consumer_unit_ = unit_of_entry_[entry];

    const std::size_t recipe = entries[entry];
    while (true) {
        if (cancelled()) throw RenderCancelled();
        // The look-ahead has moved with the caller. Sending again on every
        // pass also restarts work that a cancel flag, since cleared, held back.
        send_work();
        const Slot& slot = slots_[recipe];
        if (slot.state == Slot::State::ready) {
            if (slot.error) std::rethrow_exception(slot.error);
            return slot.frame;
        }
        changed_.wait_for(lock, cancel_poll);
    }
}

}  // namespace vistaloom
