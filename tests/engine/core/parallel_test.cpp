// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

#include "fault_injection.h"
#include "parallel.h"
#include "threads.h"

namespace vistaloom {
namespace {

TEST(ParallelFor, CoversEveryIndexExactlyOnce) {
    for (int count : {0, 1, 15, 16, 17, 1000, 1920}) {
        std::vector<std::atomic<int>> hits(count);
        parallel_for(count, [&](int begin, int end) {
            for (int i = begin; i < end; ++i) hits[i]++;
        });
        for (int i = 0; i < count; ++i) ASSERT_EQ(hits[i].load(), 1) << "count " << count << " index " << i;
    }
}

TEST(ParallelFor, RethrowsAnExceptionFromAnyBand) {
    EXPECT_THROW(parallel_for(1000, [](int begin, int) {
        if (begin > 0) throw std::runtime_error("band failed");
    }), std::runtime_error);
}

TEST(ParallelFor, AHelperThatCannotStartFailsTheLoop) {
    if (std::thread::hardware_concurrency() < 2) GTEST_SKIP() << "one core: no helpers are started";
    const fault_injection::ArmedFault no_threads(fault_injection::Fault::thread_start);
    EXPECT_THROW(parallel_for(1000, [](int, int) {}), ThreadStartError);
}

TEST(ParallelFor, NestedAndSerialScopesRunInline) {
    ScopedSerialKernels serial;
    int bands = 0;
    parallel_for(1000, [&](int, int) { ++bands; });  // no data race: inline only
    EXPECT_EQ(bands, 1);
}

}  // namespace
}  // namespace vistaloom
