// The worker pool behind the parallel physics step.

#include "engine/core/Workers.h"

#include <atomic>
#include <gtest/gtest.h>
#include <set>
#include <thread>
#include <vector>

namespace {

struct WorkerCount {
    int before = eng::Workers::count();
    ~WorkerCount() { eng::Workers::setCount(before); }
};

// Every index exactly once per job, across many jobs back to back (a worker
// waking late for one job must not take pieces of the next), whatever the
// count of pieces against the count of threads.
TEST(Workers, EveryPieceRunsOnceAndTheCallReturnsWhenAllAreDone) {
    WorkerCount restore;
    for (int workers : {0, 1, 3, 7}) {
        eng::Workers::setCount(workers);
        ASSERT_EQ(eng::Workers::count(), workers);
        for (int count : {0, 1, 2, 5, 41, 200}) {
            SCOPED_TRACE(testing::Message() << workers << " workers, " << count << " pieces");
            for (int round = 0; round < 50; ++round) {
                std::vector<std::atomic<int>> hits(static_cast<std::size_t>(count));
                eng::Workers::parallelFor(count, [&](int i) {
                    hits[static_cast<std::size_t>(i)].fetch_add(1, std::memory_order_relaxed);
                });
                int wrong = 0;
                for (auto& h : hits)
                    wrong += h.load() != 1;
                ASSERT_EQ(wrong, 0);
            }
        }
    }
}

TEST(Workers, NoWorkersRunsEverythingOnTheCallingThread) {
    WorkerCount restore;
    eng::Workers::setCount(0);
    std::set<std::thread::id> threads;
    eng::Workers::parallelFor(16, [&](int) { threads.insert(std::this_thread::get_id()); });
    EXPECT_EQ(threads, (std::set<std::thread::id>{std::this_thread::get_id()}));
}

} // namespace
