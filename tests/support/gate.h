// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <condition_variable>
#include <mutex>

namespace vistaloom::test_support {

// Holds the threads that pass() it until open(), counting those that came,
// so a test can keep threads busy for as long as it needs them busy. Going
// away, it opens and waits for every thread to have left it.
class Gate {
public:
    Gate() = default;
    ~Gate() {
        std::unique_lock lock(mutex_);
        open_ = true;
        changed_.notify_all();
        changed_.wait(lock, [&] { return left_ == arrived_; });
    }
    Gate(const Gate&) = delete;
    Gate& operator=(const Gate&) = delete;

    void pass() {
        std::unique_lock lock(mutex_);
        ++arrived_;
        changed_.notify_all();
        changed_.wait(lock, [&] { return open_; });
        ++left_;
        changed_.notify_all();
    }
    void wait_for_arrivals(int count) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return arrived_ >= count; });
    }
    void open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int arrived_ = 0;
    int left_ = 0;
    bool open_ = false;
};

}  // namespace vistaloom::test_support
