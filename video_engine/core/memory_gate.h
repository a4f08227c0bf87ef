// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>

namespace vistaloom {

// Bytes of the memory budget handed out to work that holds them while it
// runs, each piece of work by what it costs, such as the camera roll's
// readers, whose photos cost from a few hundred kilobytes to a hundred
// megabytes each. Work waits, in the order it asked, until its bytes fit
// beside those of the work under way; work that alone costs more than all
// of them runs once nothing else is held, so that it runs at all.
class MemoryGate {
public:
    explicit MemoryGate(std::uint64_t bytes);
    MemoryGate(const MemoryGate&) = delete;
    MemoryGate& operator=(const MemoryGate&) = delete;

    // Bytes held until the share ends.
    class Share {
    public:
        Share(Share&& other) noexcept;
        Share& operator=(Share&& other) noexcept;
        ~Share();

    private:
        friend class MemoryGate;
        Share(MemoryGate& gate, std::uint64_t bytes) : gate_(&gate), bytes_(bytes) {}
        void end();

        MemoryGate* gate_ = nullptr;
        std::uint64_t bytes_ = 0;
    };

    // Waits for `bytes` (after those who asked before).
    Share take(std::uint64_t bytes);
    // `bytes` at once when they fit and no one is waiting; none otherwise.
    std::optional<Share> try_take(std::uint64_t bytes);

private:
    bool fits(std::uint64_t bytes) const;
    void give_back(std::uint64_t bytes);

    const std::uint64_t bytes_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::uint64_t held_ = 0;
    // Tickets in the order work asked; the next one served is `serving_`.
    std::uint64_t next_ticket_ = 0;
    std::uint64_t serving_ = 0;
};

}  // namespace vistaloom
