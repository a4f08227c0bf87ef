// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace vistaloom {

// How many threads the machine runs at once, at least one: the size of the
// shared pool.
int hardware_threads();

// A fixed set of threads taking tasks from one queue. The engine's parallel
// loops, its image loading and its frame making all send their work to the
// shared pool instead of starting threads of their own, so together they
// never keep more threads busy than the machine has.
//
// A task must not throw, and must never wait for a task that has not
// started: it may wait only for work that a running thread is doing (or do
// that work itself). Kept to, this leaves a pool of any size, one thread
// included, free of deadlock.
class WorkerPool {
public:
    enum class Place {
        back,   // new work, after everything queued
        front,  // a share of work already under way, which someone waits for
    };

    // Starts `threads` threads (at least one). Throws ThreadStartError when
    // one cannot be started, once those that were have ended.
    explicit WorkerPool(int threads);
    // Drops the tasks still queued and waits for those running.
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // The process's pool of hardware_threads() threads, started on first
    // use and kept until the process ends: never destroyed, so its threads
    // are not ended while exit destroys static objects. Throws
    // ThreadStartError when its threads cannot be started; the next call
    // tries again.
    static WorkerPool& shared();

    int size() const { return static_cast<int>(threads_.size()); }

    void submit(std::function<void()> task, Place place = Place::back);

private:
    void stop();
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> queue_;
    bool stopping_ = false;
    std::vector<std::jthread> threads_;
};

}  // namespace vistaloom
