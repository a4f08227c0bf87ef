// SPDX-License-Identifier: GPL-2.0-or-later
#include "fault_injection.h"

#include <atomic>
#include <cerrno>
#include <new>
#include <system_error>

namespace vistaloom::fault_injection {
namespace {

constexpr long long disarmed = -1;

// Per fault: how many requests still succeed, or `disarmed`.
std::atomic<long long> remaining[4] = {disarmed, disarmed, disarmed, disarmed};

std::atomic<long long>& counter(Fault fault) { return remaining[static_cast<int>(fault)]; }

}  // namespace

void arm(Fault fault, int successes) { counter(fault).store(successes < 0 ? 0 : successes); }

void disarm(Fault fault) { counter(fault).store(disarmed); }

void fail_if_due(Fault fault) {
    std::atomic<long long>& left = counter(fault);
    long long current = left.load(std::memory_order_relaxed);
    while (current > 0) {
        if (left.compare_exchange_weak(current, current - 1)) return;
    }
    if (current == disarmed) return;
    switch (fault) {
        case Fault::pixel_allocation:
        case Fault::face_detection:
            throw std::bad_alloc();
        case Fault::thread_start:
            throw std::system_error(EAGAIN, std::generic_category(), "cannot create a thread");
        case Fault::output_write:
            throw std::system_error(ENOSPC, std::generic_category(), "no space left on the device");
    }
}

}  // namespace vistaloom::fault_injection
