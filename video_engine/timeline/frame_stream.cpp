// SPDX-License-Identifier: GPL-2.0-or-later
#include "frame_stream.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <optional>
#include <variant>

#include <vistaloom/engine_error.h>
#include "parallel.h"
#include "threads.h"
#include "transitions.h"
#include "zoom.h"

namespace vistaloom {
namespace {

constexpr std::size_t not_used = static_cast<std::size_t>(-1);
// How often a waiting caller looks at the cancel flag, which is set without
// notifying anyone.
constexpr std::chrono::milliseconds cancel_poll{20};

}  // namespace

RecipeMaker fitted_image_maker(std::vector<FramePtr> fitted,
                               std::vector<std::optional<ZoomCentre>> centres) {
    centres.resize(fitted.size());
    return [fitted = std::move(fitted), centres = std::move(centres)](
               const FrameRecipe& recipe, std::span<const FramePtr> inputs) -> FramePtr {
        if (const auto* shot = std::get_if<ShotRecipe>(&recipe)) {
            const auto image = static_cast<std::size_t>(shot->image);
            return zoom_frame(fitted.at(image), shot->scale, centres.at(image));
        }
        const auto& transition = std::get<TransitionRecipe>(recipe);
        return transition_frame(*inputs[0], *inputs[1], transition.kind, transition.index,
                                transition.n_frames);
    };
}

FrameStream::FrameStream(const Timeline& timeline, RecipeMaker maker, Options options)
    : timeline_(timeline), maker_(std::move(maker)), options_(options) {
    plan_work();
    slots_.resize(timeline_.recipes.size());
    const int workers = std::max(1, options_.workers);
    workers_.reserve(workers);
    try {
        for (int i = 0; i < workers; ++i) {
            workers_.push_back(start_thread("make the video's frames", [this] { work(); }));
        }
    } catch (...) {
        // The workers already started would wait for work forever.
        stop_workers();
        throw;
    }
}

FrameStream::~FrameStream() { stop_workers(); }

void FrameStream::stop_workers() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    workers_.clear();  // joins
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

void FrameStream::work() {
    std::optional<ScopedSerialKernels> serial;
    if (options_.serial_kernels) serial.emplace();
    std::unique_lock lock(mutex_);
    while (true) {
        changed_.wait(lock, [&] {
            return stopping_ || (next_unit_ < units_.size() &&
                                 next_unit_ < consumer_unit_ + static_cast<std::size_t>(options_.lookahead));
        });
        if (stopping_) return;
        if (cancelled()) {
            // The caller notices at its next frame; making more is wasted.
            changed_.wait_for(lock, cancel_poll);
            continue;
        }
        const std::size_t recipe = units_[next_unit_++];
        // Skipped entries need nothing made.
        if (last_use_[recipe] < consumer_entry_) continue;
        lock.unlock();
        try {
            obtain(recipe);
        } catch (...) {
            // Kept in the recipe's slot; the caller rethrows it when it gets there.
        }
        lock.lock();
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
    changed_.notify_all();

    const std::size_t recipe = entries[entry];
    while (true) {
        if (cancelled()) throw RenderCancelled();
        const Slot& slot = slots_[recipe];
        if (slot.state == Slot::State::ready) {
            if (slot.error) std::rethrow_exception(slot.error);
            return slot.frame;
        }
        changed_.wait_for(lock, cancel_poll);
    }
}

}  // namespace vistaloom
