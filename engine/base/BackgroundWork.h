#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace engine {

// One worker thread for slow jobs a frame must not wait for (encoding and
// writing pictures).
//
// post(work, done), from the main thread: `work` runs on the worker, then
// `done` runs on the main thread in deliverFinished(), which the frame loop
// calls at the start of every frame; jobs run and report in the order posted.
// `work` may touch only what it owns or captured by value: no nodes, no GL, no
// engine singletons and no log() (none of them is thread-safe). It hands its
// result to `done` through a value both share (a std::shared_ptr). The worker
// never touches `done`, so `done` may hold anything the main thread owns.
//
// The worker starts with the first job and lives until stopWorker() or the
// destructor, which wait for the jobs already posted. It runs below the main
// thread's priority (on Linux), so that it takes what time the frames leave.
class BackgroundWork {
  public:
    using Task = std::function<void()>;

    BackgroundWork() = default;
    ~BackgroundWork();
    BackgroundWork(const BackgroundWork&) = delete;
    BackgroundWork& operator=(const BackgroundWork&) = delete;

    // Queues `work` for the worker and `done` for the main thread after it.
    void post(Task work, Task done);
    // Runs the `done` parts of the jobs the worker has finished so far.
    void deliverFinished();
    // Blocks until the worker has run every posted job (their `done` parts
    // still wait for deliverFinished()).
    void waitUntilIdle();
    // waitUntilIdle(), then drops the `done` parts not delivered yet (what they
    // would reach may be gone).
    void discardPending();
    // Lets the worker run the jobs posted, then ends its thread (their `done`
    // parts still wait for deliverFinished()); the next post starts a new one.
    // For the end of a run: no thread of ours is left for the exit to meet.
    void stopWorker();
    // Jobs posted and not yet delivered.
    size_t pendingCount() const { return waiting_.size(); }

  private:
    static constexpr int kNiceness = 10;  // the worker's nice value (Linux; 0 is the default)
    void run();

    // Shared with the worker, under mutex_.
    std::mutex mutex_;
    std::condition_variable wake_;  // a job arrived, or stopping
    std::condition_variable idle_;  // the worker ran out of jobs
    std::deque<Task> jobs_;
    size_t finished_ = 0;  // jobs run and not yet delivered
    bool busy_ = false;    // the worker is running a job
    bool stopping_ = false;
    std::thread worker_;

    // Main thread only: the `done` parts in the order posted.
    std::deque<Task> waiting_;
};

}  // namespace engine
