// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <future>
#include <mutex>
#include <vector>

#include "fault_injection.h"
#include "support/gate.h"
#include "task_group.h"
#include "threads.h"
#include "worker_pool.h"

namespace vistaloom {
namespace {

using test_support::Gate;

TEST(WorkerPool, RunsAsManyTasksAtOnceAsItHasThreads) {
    Gate gate;
    WorkerPool pool(3);
    for (int i = 0; i < 3; ++i) pool.submit([&] { gate.pass(); });
    gate.wait_for_arrivals(3);  // never ends with fewer threads
    gate.open();
}

TEST(WorkerPool, RunsSharesOfWorkUnderWayBeforeNewWork) {
    Gate gate;
    Gate done;
    std::mutex mutex;
    std::vector<int> order;
    auto record = [&](int task) {
        return [&, task] {
            std::lock_guard lock(mutex);
            order.push_back(task);
        };
    };
    WorkerPool pool(1);
    pool.submit([&] { gate.pass(); });
    gate.wait_for_arrivals(1);  // its one thread is busy: what follows waits in the queue
    pool.submit(record(1));
    pool.submit(record(2));
    pool.submit(record(3), WorkerPool::Place::front);
    pool.submit([&] { done.pass(); });
    gate.open();
    done.wait_for_arrivals(1);
    done.open();
    EXPECT_EQ(order, (std::vector<int>{3, 1, 2}));
}

// A thread the system refuses, whichever it is, fails the pool at once; the
// threads already started are stopped rather than left waiting.
TEST(WorkerPool, AThreadThatCannotStartFailsThePoolWithoutAHang) {
    for (int started = 0; started < 3; ++started) {
        SCOPED_TRACE(started);
        const fault_injection::ArmedFault no_more_threads(fault_injection::Fault::thread_start,
                                                          started);
        EXPECT_THROW(WorkerPool(3), ThreadStartError);
    }
}

// Stand-ins for a library's static made after the pool, which a pool
// thread's thread-exit teardown refers to, as Qt's thread data of the
// threads that decoded photos does.
std::atomic<bool> library_static_destroyed = false;
struct LibraryStatic {
    ~LibraryStatic() { library_static_destroyed = true; }
};
struct ThreadExitTeardown {
    ~ThreadExitTeardown() {
        if (library_static_destroyed) std::_Exit(3);  // where the heap was damaged
    }
};

// Exit destroys statics newest first: had it destroyed the shared pool, it
// would end its threads only after the library's static was gone.
TEST(WorkerPoolDeathTest, SharedThreadsAreNotEndedWhileExitDestroysStatics) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            WorkerPool& pool = WorkerPool::shared();
            std::promise<void> ran;
            pool.submit([&] {
                static LibraryStatic library;
                thread_local ThreadExitTeardown teardown;
                (void)teardown;
                ran.set_value();
            });
            ran.get_future().wait();
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

TEST(TaskGroup, ClosingDropsQueuedTasksAndWaitsForRunningOnes) {
    Gate busy;
    Gate held;
    Gate drained;
    std::atomic<bool> queued_ran = false;
    std::atomic<bool> running_ended = false;
    WorkerPool pool(1);
    {
        // Queued behind other work when the group closes: never runs.
        pool.submit([&] { busy.pass(); });
        busy.wait_for_arrivals(1);
        TaskGroup group(pool);
        group.submit([&] { queued_ran = true; });
        group.close();
        busy.open();
        // The pool runs in order: once this has run, so would have the dropped task.
        pool.submit([&] { drained.pass(); });
        drained.wait_for_arrivals(1);
        drained.open();
        EXPECT_FALSE(queued_ran);
    }
    {
        // Running when the group closes: close() returns after it.
        TaskGroup group(pool);
        group.submit([&] {
            held.pass();
            running_ended = true;
        });
        held.wait_for_arrivals(1);
        held.open();
        group.close();
        EXPECT_TRUE(running_ended);
    }
}

}  // namespace
}  // namespace vistaloom
