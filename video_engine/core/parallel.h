// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <functional>

namespace vistaloom {

// Runs body(begin, end) over [0, count) split into contiguous bands, one per
// hardware thread, and returns when all bands are done: the caller runs
// bands itself while idle threads of the shared worker pool help. Bands
// smaller than `min_band` are not split off. Runs inline on threads that are
// already part of a parallel band, or inside a ScopedSerialKernels, so
// nested use never oversubscribes the cores. Exceptions from any band are
// rethrown here; ThreadStartError when the shared pool cannot be started.
void parallel_for(int count, const std::function<void(int begin, int end)>& body,
                  int min_band = 16);

// While alive, kernels on this thread run on this thread only. Used by work
// that already keeps every core busy, a frame per thread.
class ScopedSerialKernels {
public:
    ScopedSerialKernels();
    ~ScopedSerialKernels();
    ScopedSerialKernels(const ScopedSerialKernels&) = delete;
    ScopedSerialKernels& operator=(const ScopedSerialKernels&) = delete;

private:
    bool previous_;
};

}  // namespace vistaloom
