#pragma once
// Threads that share out the parts of one job after another: started once, at the first job
// that asks for more than one, they wait between jobs, so that a search of many short runs
// does not start threads for each of them, and one that needs no more than one starts none.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace kajuta {

class WorkerPool {
  public:
    using Work = std::function<void(std::size_t part, unsigned thread)>;

    // Up to `threads` threads, the caller's among them (thread 0). Where no more threads can
    // be started (a build without threads), the pool has fewer, down to the caller's alone.
    explicit WorkerPool(unsigned threads) : planned_(threads < 1 ? 1 : threads) {}
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // The most threads a job runs on: thread numbers are below it.
    unsigned threads() const { return planned_; }

    // Runs work(part, thread) for every part 0 .. parts - 1 on up to `most` threads of the
    // pool (0: all), each thread taking the next part left, and returns when all are done.
    // Where the work throws, the first exception is thrown here, once every thread has stopped
    // taking parts.
    void run(std::size_t parts, const Work& work, unsigned most = 0);
    void run(std::size_t parts, const std::function<void(std::size_t part)>& work,
             unsigned most = 0);

  private:
    void start();
    void serve(unsigned thread);
    void take(unsigned thread);

    unsigned planned_;
    bool started_ = false;
    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable jobReady_;
    std::condition_variable jobDone_;
    // The job under way: its work, its parts, the threads that take part in it and how many
    // of them have not finished yet. Each job has a number of its own.
    const Work* work_ = nullptr;
    std::size_t parts_ = 0;
    std::atomic<std::size_t> nextPart_{0};
    unsigned jobThreads_ = 0;
    unsigned running_ = 0;
    std::uint64_t job_ = 0;
    bool stopping_ = false;
    std::exception_ptr failure_;
};

} // namespace kajuta
