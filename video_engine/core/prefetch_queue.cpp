// SPDX-License-Identifier: GPL-2.0-or-later
#include "prefetch_queue.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include <vistaloom/engine_error.h>
#include "threads.h"

namespace vistaloom {
namespace {

// How often a waiting caller looks at the cancel flag, which is set without
// notifying anyone.
constexpr std::chrono::milliseconds cancel_poll{20};

}  // namespace

PrefetchQueue::PrefetchQueue(std::size_t count, Maker make, Options options)
    : count_(count), make_(std::move(make)), options_(options) {
    const int workers = std::max(1, options_.workers);
    workers_.reserve(static_cast<std::size_t>(workers));
    try {
        for (int i = 0; i < workers; ++i) {
            workers_.push_back(start_thread("load the images", [this] { work(); }));
        }
    } catch (const ThreadStartError&) {
        // Fewer threads only load more slowly; none cannot load at all.
        if (workers_.empty()) throw;
    }
}

PrefetchQueue::~PrefetchQueue() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    workers_.clear();  // joins
}

bool PrefetchQueue::cancelled() const { return options_.cancel && options_.cancel->load(); }

void PrefetchQueue::work() {
    const std::size_t ahead = static_cast<std::size_t>(std::max(1, options_.workers));
    std::unique_lock lock(mutex_);
    while (true) {
        changed_.wait(lock, [&] { return stopping_ || (next_ < count_ && next_ < taken_ + ahead); });
        if (stopping_ || cancelled()) return;
        const std::size_t index = next_++;
        lock.unlock();
        Slot slot;
        try {
            slot.frame = make_(index);
        } catch (...) {
            slot.error = std::current_exception();
        }
        lock.lock();
        done_.emplace(index, std::move(slot));
        changed_.notify_all();
    }
}

FramePtr PrefetchQueue::take(std::size_t index) {
    if (index >= count_) throw std::out_of_range("no such item to take");
    std::unique_lock lock(mutex_);
    while (!done_.contains(index)) {
        if (cancelled()) throw RenderCancelled();
        changed_.wait_for(lock, cancel_poll);
    }
    Slot slot = std::move(done_.at(index));
    done_.erase(index);
    taken_ = std::max(taken_, index + 1);
    changed_.notify_all();
    if (slot.error) std::rethrow_exception(slot.error);
    return std::move(slot.frame);
}

}  // namespace vistaloom
