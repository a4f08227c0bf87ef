// SPDX-License-Identifier: GPL-2.0-or-later
#include "memory_gate.h"

#include <algorithm>
#include <utility>

namespace vistaloom {

MemoryGate::MemoryGate(std::uint64_t bytes) : bytes_(bytes) {}

MemoryGate::Share::Share(Share&& other) noexcept
    : gate_(std::exchange(other.gate_, nullptr)), bytes_(std::exchange(other.bytes_, 0)) {}

MemoryGate::Share& MemoryGate::Share::operator=(Share&& other) noexcept {
    if (this != &other) {
        end();
        gate_ = std::exchange(other.gate_, nullptr);
        bytes_ = std::exchange(other.bytes_, 0);
    }
    return *this;
}

MemoryGate::Share::~Share() { end(); }

void MemoryGate::Share::end() {
    if (gate_) std::exchange(gate_, nullptr)->give_back(bytes_);
}

bool MemoryGate::fits(std::uint64_t bytes) const { return held_ == 0 || bytes <= bytes_ - std::min(held_, bytes_); }

MemoryGate::Share MemoryGate::take(std::uint64_t bytes) {
    std::unique_lock lock(mutex_);
    const std::uint64_t ticket = next_ticket_++;
    changed_.wait(lock, [&] { return serving_ == ticket && fits(bytes); });
    held_ += bytes;
    ++serving_;
    // The next in turn may fit beside this one.
    changed_.notify_all();
    return Share(*this, bytes);
}

std::optional<MemoryGate::Share> MemoryGate::try_take(std::uint64_t bytes) {
    const std::lock_guard lock(mutex_);
    if (serving_ != next_ticket_ || !fits(bytes)) return std::nullopt;
    held_ += bytes;
    ++next_ticket_;
    ++serving_;
    return Share(*this, bytes);
}

void MemoryGate::give_back(std::uint64_t bytes) {
    {
        const std::lock_guard lock(mutex_);
        held_ -= bytes;
    }
    changed_.notify_all();
}

}  // namespace vistaloom
