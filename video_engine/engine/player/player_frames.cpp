// SPDX-License-Identifier: GPL-2.0-or-later
#include <vistaloom/player_frames.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>
#include <utility>

#include <vistaloom/frame_source.h>
#include "memory_budget.h"
#include "worker_pool.h"

namespace vistaloom {

// Shared with the task that makes frames, so the owner can go while a frame
// is still being made: the task then finishes it, sees `stopping`, and
// releases the state itself.
struct PlayerFrames::State {
    State(SlideshowPlan plan, CanvasSize size, std::function<void()> ready, std::size_t lookahead)
        : source(std::move(plan), size),
          count(source.frame_count()),
          canvas(source.size()),
          ready(std::move(ready)),
          lookahead(lookahead) {}

    // The next frame wanted and not yet made, if any. Under the mutex.
    std::optional<std::size_t> next_wanted() const {
        const std::size_t end = std::min(aim + window, count);
        for (std::size_t index = aim; index < end; ++index) {
            if (!made.contains(index)) return index;
        }
        return std::nullopt;
    }

    // Touched only by the one running task.
    FrameSource source;
    const std::size_t count;
    const CanvasSize canvas;
    const std::function<void()> ready;
    const std::size_t lookahead;

    mutable std::mutex mutex;
    std::map<std::size_t, FramePtr> made;
    std::size_t aim = 0;
    std::size_t window = 1;
    bool task_running = false;
    bool stopping = false;
    // A frame that could not be made (no memory) ends the making for good.
    bool failed = false;
};

namespace {

void make_frames(const std::shared_ptr<PlayerFrames::State>& state) {
    for (;;) {
        std::size_t index = 0;
        {
            const std::lock_guard lock(state->mutex);
            const std::optional<std::size_t> next = state->next_wanted();
            if (state->stopping || state->failed || !next) {
                state->task_running = false;
                return;
            }
            index = *next;
        }
        FramePtr frame;
        try {
            frame = state->source.frame_at(index);
        } catch (...) {
            const std::lock_guard lock(state->mutex);
            state->failed = true;
            state->task_running = false;
            return;
        }
        const std::lock_guard lock(state->mutex);
        if (state->stopping) {
            state->task_running = false;
            return;
        }
        // Playing may have moved on while it was made.
        if (index >= state->aim && index < state->aim + state->window) {
            state->made.emplace(index, std::move(frame));
            // Under the lock, so no call comes after the owner has gone.
            if (state->ready) state->ready();
        }
    }
}

}  // namespace

PlayerFrames::PlayerFrames(SlideshowPlan plan, CanvasSize size, std::function<void()> ready,
                           std::optional<std::size_t> lookahead)
    : state_(std::make_shared<State>(
          std::move(plan), size, std::move(ready),
          std::max<std::size_t>(
              lookahead.value_or(MemoryBudget::here(size.width, size.height).stages().player_lookahead), 1))) {}

PlayerFrames::~PlayerFrames() {
    const std::lock_guard lock(state_->mutex);
    state_->stopping = true;
    state_->made.clear();
}

std::size_t PlayerFrames::frame_count() const { return state_->count; }
CanvasSize PlayerFrames::size() const { return state_->canvas; }

void PlayerFrames::aim(std::size_t index, bool playing) {
    const std::lock_guard lock(state_->mutex);
    state_->aim = index;
    state_->window = playing ? state_->lookahead : 1;
    // Only the frames still ahead are kept: a scrub back makes its frames anew.
    std::erase_if(state_->made, [&](const auto& entry) {
        return entry.first < index || entry.first >= index + state_->lookahead;
    });
    if (state_->task_running || state_->failed || !state_->next_wanted()) return;
    state_->task_running = true;
    try {
        WorkerPool::shared().submit([state = state_] { make_frames(state); });
    } catch (...) {
        // No pool (no threads to be had): the player shows nothing new.
        state_->task_running = false;
        state_->failed = true;
    }
}

FramePtr PlayerFrames::ready(std::size_t index) const {
    const std::lock_guard lock(state_->mutex);
    const auto found = state_->made.find(index);
    return found == state_->made.end() ? nullptr : found->second;
}

}  // namespace vistaloom
