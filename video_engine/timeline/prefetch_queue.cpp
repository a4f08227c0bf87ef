// SPDX-License-Identifier: GPL-2.0-or-later
#include "prefetch_queue.h"

#include <algorithm>
#include <stdexcept>
#include <variant>

namespace vistaloom {
namespace {

// One picture per item, each shown once, in order.
Timeline one_picture_each(std::size_t count) {
    Timeline items;
    for (std::size_t i = 0; i < count; ++i) {
        items.recipes.emplace_back(ShotRecipe{static_cast<int>(i), 1.0});
        items.entries.push_back(i);
    }
    return items;
}

FrameStream::Options stream_options(const PrefetchQueue::Options& options) {
    FrameStream::Options stream;
    stream.workers = std::max(1, options.workers);
    // The stream counts the item the caller waits for in its look-ahead.
    stream.lookahead = stream.workers + 1;
    // An item is one whole task, such as decoding a photo, whose kernels
    // may still spread over idle cores.
    stream.serial_kernels = false;
    stream.cancel = options.cancel;
    return stream;
}

}  // namespace

PrefetchQueue::PrefetchQueue(std::size_t count, Maker make, Options options)
    : items_(one_picture_each(count)),
      stream_(items_,
              [make = std::move(make)](const FrameRecipe& recipe, std::span<const FramePtr>) {
                  return make(static_cast<std::size_t>(std::get<ShotRecipe>(recipe).image));
              },
              stream_options(options)) {}

FramePtr PrefetchQueue::take(std::size_t index) {
    if (index >= items_.entries.size()) throw std::out_of_range("no such item to take");
    return stream_.frame(index);
}

}  // namespace vistaloom
