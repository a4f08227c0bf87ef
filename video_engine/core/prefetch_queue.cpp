// SPDX-License-Identifier: GPL-2.0-or-later
#include "prefetch_queue.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include <vistaloom/engine_error.h>

namespace vistaloom {
namespace {

// How often a waiting caller looks at the cancel flag, which is set without
// notifying anyone.
constexpr std::chrono::milliseconds cancel_poll{20};

}  // namespace

PrefetchQueue::PrefetchQueue(std::size_t count, Maker make, Options options)
    : count_(count),
      make_(std::move(make)),
      options_(options),
      ahead_(static_cast<std::size_t>(std::max(1, options.workers))),
      slots_(count),
      tasks_(WorkerPool::shared()) {
    std::lock_guard lock(mutex_);
    send_work();
}

PrefetchQueue::~PrefetchQueue() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    tasks_.close();
}

bool PrefetchQueue::cancelled() const { return options_.cancel && options_.cancel->load(); }

// One task per item, each sent once the item may start: no task holds a
// pool thread while it waits for the caller. Called with mutex_ held.
void PrefetchQueue::send_work() {
    while (!stopping_ && !cancelled() && next_ + queued_ < std::min(count_, taken_ + ahead_)) {
        tasks_.submit([this] { make_next(); });
        ++queued_;
    }
}

// A task takes its item when it starts, not when it is sent.
void PrefetchQueue::make_next() {
    std::unique_lock lock(mutex_);
    --queued_;
    if (stopping_ || cancelled() || next_ >= std::min(count_, taken_ + ahead_)) return;
    const std::size_t index = next_++;
    lock.unlock();
    Slot slot;
    try {
        slot.frame = make_(index);
    } catch (...) {
        slot.error = std::current_exception();
    }
    slot.ready = true;
    lock.lock();
    slots_[index] = std::move(slot);
    changed_.notify_all();
}

FramePtr PrefetchQueue::take(std::size_t index) {
    if (index >= count_) throw std::out_of_range("no such item to take");
    std::unique_lock lock(mutex_);
    while (!slots_[index].ready) {
        if (cancelled()) throw RenderCancelled();
        // Sends again what a cancel flag, since cleared, held back.
        send_work();
        changed_.wait_for(lock, cancel_poll);
    }
    Slot slot = std::move(slots_[index]);
    slots_[index] = Slot{};
    taken_ = std::max(taken_, index + 1);
    send_work();
    if (slot.error) std::rethrow_exception(slot.error);
    return std::move(slot.frame);
}

}  // namespace vistaloom
