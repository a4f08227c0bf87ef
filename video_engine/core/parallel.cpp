// SPDX-License-Identifier: GPL-2.0-or-later
#include "parallel.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <vector>

#include "task_group.h"
#include "worker_pool.h"

namespace vistaloom {
namespace {

thread_local bool kernels_serial = false;

}  // namespace

ScopedSerialKernels::ScopedSerialKernels() : previous_(kernels_serial) { kernels_serial = true; }
ScopedSerialKernels::~ScopedSerialKernels() { kernels_serial = previous_; }

void parallel_for(int count, const std::function<void(int, int)>& body, int min_band) {
    if (count <= 0) return;
    const int bands = kernels_serial ? 1
                                     : std::clamp(count / std::max(1, min_band), 1, hardware_threads());
    if (bands == 1) {
        body(0, count);
        return;
    }
    std::vector<std::exception_ptr> errors(bands);
    std::atomic<int> next_band = 0;
    // Takes bands until none is left. The caller does this too, so it never
    // waits for a helper that the pool has not started: when every worker is
    // busy elsewhere, the caller runs all the bands itself.
    auto run_bands = [&] {
        ScopedSerialKernels nested;
        for (int band = next_band++; band < bands; band = next_band++) {
            const int begin = static_cast<int>(static_cast<long long>(count) * band / bands);
            const int end = static_cast<int>(static_cast<long long>(count) * (band + 1) / bands);
            try {
                body(begin, end);
            } catch (...) {
                errors[band] = std::current_exception();
            }
        }
    };
    {
        TaskGroup helpers(WorkerPool::shared());
        for (int helper = 1; helper < bands; ++helper) {
            helpers.submit(run_bands, WorkerPool::Place::front);
        }
        run_bands();
        // Helpers still queued are dropped; those running finish their bands.
    }
    for (const auto& error : errors) {
        if (error) std::rethrow_exception(error);
    }
}

}  // namespace vistaloom
