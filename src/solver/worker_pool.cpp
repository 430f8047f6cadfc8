/*
 * Shares the parts of a job between the caller and the waiting workers through one atomic counter,
 * so a thread that finishes early simply takes more. run() sets the job's fields and a new job
 * number under the mutex, wakes the workers, works as thread 0 itself and then waits for the
 * workers that take part. A job that gets just one thread runs in a plain loop on the caller. The
 * fields hold one job at a time, so a second run() must not begin before the first returns.
 */
#include "solver/worker_pool.h"

#include <algorithm>
#include <system_error>

namespace kajuta {

void WorkerPool::start() {
    started_ = true;
    for (unsigned t = 1; t < planned_; ++t) {
        try {
            workers_.emplace_back([this, t] { serve(t); });
        } catch (const std::system_error&) {
            break;
        }
    }
}

WorkerPool::~WorkerPool() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    jobReady_.notify_all();
    for (std::thread& worker : workers_) {
        worker.join();
    }
}

void WorkerPool::take(unsigned thread) {
    for (std::size_t part = nextPart_++; part < parts_; part = nextPart_++) {
        try {
            (*work_)(part, thread);
        } catch (...) {
            const std::lock_guard lock(mutex_);
            if (!failure_) {
                failure_ = std::current_exception();
            }
            nextPart_ = parts_; // the others take no more parts
        }
    }
}

void WorkerPool::serve(unsigned thread) {
    std::uint64_t served = 0;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            // Comparing job numbers keeps a job whose notification came before this wait from
            // being missed, and keeps one job from being served twice.
            jobReady_.wait(lock, [&] { return stopping_ || job_ != served; });
            if (stopping_) {
                return;
            }
            served = job_;
            if (thread >= jobThreads_) {
                continue;
            }
        }
        take(thread);
        const std::lock_guard lock(mutex_);
        if (--running_ == 0) {
            jobDone_.notify_one();
        }
    }
}

void WorkerPool::run(std::size_t parts, const Work& work, unsigned most) {
    const unsigned asked = most == 0 ? planned_ : std::min(most, planned_);
    if (asked > 1 && !started_) {
        start();
    }
    // With 4 planned, 3 workers and 2 parts this gives 2: the caller and worker 1, while workers 2
    // and 3 skip the job.
    const auto threads =
        static_cast<unsigned>(std::min<std::size_t>({asked, workers_.size() + 1, parts}));
    if (threads <= 1) {
        for (std::size_t part = 0; part < parts; ++part) {
            work(part, 0);
        }
        return;
    }
    {
        const std::lock_guard lock(mutex_);
        work_ = &work;
        parts_ = parts;
        nextPart_ = 0;
        jobThreads_ = threads;
        running_ = threads - 1;
        failure_ = nullptr;
        ++job_;
    }
    jobReady_.notify_all();
    take(0);
    std::exception_ptr failure;
    {
        std::unique_lock lock(mutex_);
        jobDone_.wait(lock, [&] { return running_ == 0; });
        work_ = nullptr;
        failure = failure_;
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

void WorkerPool::run(std::size_t parts, const std::function<void(std::size_t part)>& work,
                     unsigned most) {
    run(parts, Work([&](std::size_t part, unsigned) { work(part); }), most);
}

} // namespace kajuta
