// SPDX-License-Identifier: GPL-2.0-or-later
#include "task_group.h"

namespace vistaloom {

TaskGroup::TaskGroup(WorkerPool& pool) : pool_(pool), state_(std::make_shared<State>()) {}

TaskGroup::~TaskGroup() { close(); }

void TaskGroup::submit(std::function<void()> task, WorkerPool::Place place) {
    pool_.submit(
        [state = state_, task = std::move(task)] {
            {
                std::lock_guard lock(state->mutex);
                if (state->closed) return;
                ++state->running;
            }
            task();
            {
                std::lock_guard lock(state->mutex);
                --state->running;
            }
            state->idle.notify_all();
        },
        place);
}

void TaskGroup::close() {
    std::unique_lock lock(state_->mutex);
    state_->closed = true;
    state_->idle.wait(lock, [&] { return state_->running == 0; });
}

}  // namespace vistaloom
