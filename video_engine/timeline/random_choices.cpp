// SPDX-License-Identifier: GPL-2.0-or-later
#include "random_choices.h"

namespace vistaloom {
namespace {

std::uint64_t fresh_seed() {
    std::random_device device;
    return (std::uint64_t{device()} << 32) ^ device();
}

}  // namespace

RandomChoices::RandomChoices(std::optional<std::uint64_t> seed)
    : engine_(seed ? *seed : fresh_seed()) {}

std::uint64_t RandomChoices::uniform_below(std::uint64_t bound) {
    // Rejects the lowest 2^64 mod bound raw values, so that every remainder
    // is equally likely.
    const std::uint64_t rejected = (0 - bound) % bound;
    while (true) {
        const std::uint64_t value = engine_();
        if (value >= rejected) return value % bound;
    }
}

ZoomType RandomChoices::zoom_type() {
    static constexpr std::array<ZoomType, 3> types = {ZoomType::in, ZoomType::out, ZoomType::none};
    return types[uniform_below(types.size())];
}

}  // namespace vistaloom
