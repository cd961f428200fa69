#include "engine/base/BackgroundWork.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/resource.h>
#endif

namespace engine {

BackgroundWork::~BackgroundWork() {
    stopWorker();
}

void BackgroundWork::stopWorker() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable())
        worker_.join();
    std::lock_guard<std::mutex> lock(mutex_);
    // Cleared only after the join: the old worker must see the flag to quit, and a worker started
    // later must not.
    stopping_ = false;
}

void BackgroundWork::post(Task work, Task done) {
    // An empty `done` still takes a slot, because finished_ counts jobs, not callbacks. Skipping
    // it would pair later callbacks with the wrong jobs.
    waiting_.push_back(done ? std::move(done) : Task([] {}));
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // A browser build has no threads: the work is done at once, and `done`
    // still waits for the next deliverFinished(), as with a worker.
    if (work)
        work();
    std::lock_guard<std::mutex> lock(mutex_);
    ++finished_;
    return;
#endif
    {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back(std::move(work));
        if (!worker_.joinable())
            worker_ = std::thread([this] { run(); });
    }
    wake_.notify_one();
}

void BackgroundWork::run() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    // The frame comes first: on a machine with few cores the worker's decoding
    // and encoding take the time the frame leaves (a nice value is per thread here).
    setpriority(PRIO_PROCESS, 0, kNiceness);
#endif
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty())
            return;  // stopping, and nothing is left to do
        Task work = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        lock.unlock();
        if (work)
            work();
        work = nullptr;  // its captures are released here, on the worker
        lock.lock();
        busy_ = false;
        ++finished_;
        if (jobs_.empty())
            idle_.notify_all();
    }
}

void BackgroundWork::deliverFinished() {
    size_t ready = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ready = finished_;
        finished_ = 0;
    }
    // The callbacks run without the lock, so they may call post(). One that calls discardPending()
    // empties waiting_, hence the second test.
    for (size_t i = 0; i < ready && !waiting_.empty(); ++i) {
        Task done = std::move(waiting_.front());
        waiting_.pop_front();
        done();
    }
}

void BackgroundWork::waitUntilIdle() {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void BackgroundWork::discardPending() {
    {
        std::unique_lock<std::mutex> lock(mutex_);
        // busy_ is needed as well, since a running job has already left jobs_.
        idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
        finished_ = 0;
    }
    // The callbacks die with this local, when waiting_ is already empty, so destructors of their
    // captures meet a consistent queue.
    std::deque<Task> dropped;
    dropped.swap(waiting_);
}

}  // namespace engine
