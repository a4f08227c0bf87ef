// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

#include "worker_pool.h"

namespace vistaloom {

// The tasks one owner sends to a worker pool, which the owner can end
// early: after close(), a task of the group still queued does nothing when
// its turn comes, and close() returns once those already running have
// ended. No task of the group runs after close() has returned, so tasks may
// use their owner freely. Never call close() from one of the group's tasks.
class TaskGroup {
public:
    explicit TaskGroup(WorkerPool& pool);
    // Closes the group.
    ~TaskGroup();
    TaskGroup(const TaskGroup&) = delete;
    TaskGroup& operator=(const TaskGroup&) = delete;

    // Queues `task`, which must not throw.
    void submit(std::function<void()> task, WorkerPool::Place place = WorkerPool::Place::back);
    void close();

private:
    // Shared with the queued tasks, which may outlive the group.
    struct State {
        std::mutex mutex;
        std::condition_variable idle;
        int running = 0;
        bool closed = false;
    };

    WorkerPool& pool_;
    std::shared_ptr<State> state_;
};

}  // namespace vistaloom
