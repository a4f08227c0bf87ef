// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "fault_injection.h"
#include "parallel.h"
#include "support/gate.h"
#include "worker_pool.h"

namespace vistaloom {
namespace {

using test_support::Gate;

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

TEST(ParallelFor, StartsNoThreadsOfItsOwn) {
    WorkerPool::shared();
    const fault_injection::ArmedFault no_threads(fault_injection::Fault::thread_start);
    std::atomic<int> covered = 0;
    parallel_for(1000, [&](int begin, int end) { covered += end - begin; });
    EXPECT_EQ(covered, 1000);
}

// The caller takes bands itself rather than waiting for help: with every
// thread of the pool busy elsewhere it runs them all.
TEST(ParallelFor, FinishesAloneWhenThePoolIsBusy) {
    Gate gate;
    WorkerPool& pool = WorkerPool::shared();
    for (int i = 0; i < pool.size(); ++i) pool.submit([&] { gate.pass(); });
    gate.wait_for_arrivals(pool.size());
    std::mutex mutex;
    std::set<std::thread::id> threads;
    std::atomic<int> covered = 0;
    parallel_for(1000, [&](int begin, int end) {
        covered += end - begin;
        std::lock_guard lock(mutex);
        threads.insert(std::this_thread::get_id());
    });
    gate.open();
    EXPECT_EQ(covered, 1000);
    EXPECT_EQ(threads, std::set{std::this_thread::get_id()});
}

TEST(ParallelFor, NestedAndSerialScopesRunInline) {
    ScopedSerialKernels serial;
    int bands = 0;
    parallel_for(1000, [&](int, int) { ++bands; });  // no data race: inline only
    EXPECT_EQ(bands, 1);
}

}  // namespace
}  // namespace vistaloom
