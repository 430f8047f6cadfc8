// The pool's threads run the parts of job after job, each part once, and a part that throws
// reaches the caller without losing the pool.
#include "solver/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

namespace kajuta::test {
namespace {

// Drives one WorkerPool through run with part counts from 0 to 1000 and several thread limits,
// then through jobs in which a part throws. The callables write only to atomics, as run may call
// them from several threads at once, and the counts are read once run has returned. Each test
// keeps one pool for its jobs, so state left over from one job could show up in the next.
TEST(WorkerPool, EveryPartOfEveryJobRunsOnceOnTheThreadsAsked) {
    WorkerPool pool(4);
    ASSERT_GE(pool.threads(), 1u);
    struct Case {
        std::size_t parts;
        unsigned most;
    };
    for (const Case job : {Case{0, 0}, Case{1, 0}, Case{3, 0}, Case{1000, 0}, Case{1000, 2},
                           Case{1000, 1}, Case{50, 9}}) {
        SCOPED_TRACE(std::to_string(job.parts) + " parts on " + std::to_string(job.most));
        for (int repeat = 0; repeat < 20; ++repeat) {
            std::vector<std::atomic<int>> runs(job.parts);
            std::atomic<unsigned> highestThread{0};
            pool.run(
                job.parts,
                [&](std::size_t part, unsigned thread) {
                    ++runs[part];
                    unsigned seen = highestThread;
                    // A failed exchange reloads seen, so the loop ends as soon as the stored index
                    // is at least thread, whichever thread stored it.
                    while (thread > seen && !highestThread.compare_exchange_weak(seen, thread)) {
                    }
                },
                job.most);
            for (std::size_t part = 0; part < job.parts; ++part) {
                ASSERT_EQ(runs[part], 1) << "part " << part;
            }
            const unsigned allowed = job.most == 0 ? pool.threads() : job.most;
            // Thread indexes start at 0, so a limit of 2 permits only 0 and 1.
            EXPECT_LT(highestThread, allowed);
        }
    }
}

TEST(WorkerPool, APartThatThrowsReachesTheCallerAndThePoolGoesOn) {
    WorkerPool pool(4);
    for (int repeat = 0; repeat < 10; ++repeat) {
        EXPECT_THROW(pool.run(100,
                              [](std::size_t part) {
                                  if (part == 37) {
                                      throw std::runtime_error("part 37");
                                  }
                              }),
                     std::runtime_error);
        std::atomic<int> done{0};
        pool.run(100, [&](std::size_t) { ++done; });
        EXPECT_EQ(done, 100);
    }
}

} // namespace
} // namespace kajuta::test
