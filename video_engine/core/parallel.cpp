// SPDX-License-Identifier: GPL-2.0-or-later
#include "parallel.h"

#include <algorithm>
#include <exception>
#include <thread>
#include <vector>

#include "threads.h"

namespace vistaloom {
namespace {

thread_local bool kernels_serial = false;

int hardware_threads() {
    static const int count = std::max(1u, std::thread::hardware_concurrency());
    return count;
}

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
    auto run_band = [&](int band) {
        const int begin = static_cast<int>(static_cast<long long>(count) * band / bands);
        const int end = static_cast<int>(static_cast<long long>(count) * (band + 1) / bands);
        ScopedSerialKernels nested;
        try {
            body(begin, end);
        } catch (...) {
            errors[band] = std::current_exception();
        }
    };
    {
        std::vector<std::jthread> helpers;
        helpers.reserve(bands - 1);
        // A helper that cannot start fails the loop; those already started
        // finish their bands before the error leaves.
        for (int band = 1; band < bands; ++band) {
            helpers.push_back(start_thread("work on a picture", [&run_band, band] { run_band(band); }));
        }
        run_band(0);
    }
    for (const auto& error : errors) {
        if (error) std::rethrow_exception(error);
    }
}

}  // namespace vistaloom
