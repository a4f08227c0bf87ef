// SPDX-License-Identifier: GPL-2.0-or-later
#include "worker_pool.h"

#include <algorithm>
#include <memory>

#include "threads.h"

namespace vistaloom {

int hardware_threads() {
    static const int count = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    return count;
}

WorkerPool::WorkerPool(int threads) {
    const int count = std::max(1, threads);
    threads_.reserve(static_cast<std::size_t>(count));
    try {
        for (int i = 0; i < count; ++i) {
            threads_.push_back(start_thread("work on the pictures", [this] { run(); }));
        }
    } catch (...) {
        // The threads already started would wait for work forever.
        stop();
        throw;
    }
}

WorkerPool::~WorkerPool() { stop(); }

WorkerPool& WorkerPool::shared() {
    // A constructor that throws leaves the pool to be made by the next call.
    // Never destroyed: were its threads joined at exit, each would end and
    // run its thread-exit teardown while exit destroys the libraries'
    // statics. Without an application object (the command line) Qt takes the
    // first thread that makes a Qt object, a pool thread decoding a photo,
    // for its main thread, and its image-format plugins belong to that
    // thread: the thread's end freed Qt's data of it, which the plugins'
    // static destructors then wrote to, damaging that thread's heap. Left
    // idle instead, the threads end with the process.
    static WorkerPool* const pool = std::make_unique<WorkerPool>(hardware_threads()).release();
    return *pool;
}

void WorkerPool::stop() {
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        dropped.swap(queue_);
    }
    wake_.notify_all();
    threads_.clear();  // joins
}

void WorkerPool::submit(std::function<void()> task, Place place) {
    {
        std::lock_guard lock(mutex_);
        if (place == Place::front) {
            queue_.push_front(std::move(task));
        } else {
            queue_.push_back(std::move(task));
        }
    }
    wake_.notify_one();
}

void WorkerPool::run() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        std::function<void()> task = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();
        task();
        task = nullptr;  // what it holds goes now, not under the lock
        lock.lock();
    }
}

}  // namespace vistaloom
