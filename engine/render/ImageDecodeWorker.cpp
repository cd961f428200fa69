/*
 * Moves jobs from a queue through one decoding thread to a queue of results. submit() and
 * takeFinished() run on the caller's side and run() on the thread; the queues and flags they share
 * are touched under mutex_.
 */
#include "engine/render/ImageDecodeWorker.h"

namespace engine {

ImageDecodeWorker::~ImageDecodeWorker() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        // Jobs not yet started are dropped, so the join waits for at most the decode in progress.
        jobs_.clear();
    }
    wake_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

void ImageDecodeWorker::submit(const std::string& path, const ImageLimits& limits) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back({path, limits});
        if (!thread_.joinable())
            thread_ = std::thread([this] { run(); });
    }
    wake_.notify_one();
}

std::vector<ImageDecodeWorker::Result> ImageDecodeWorker::takeFinished(size_t max, bool wait) {
    std::vector<Result> results;
    std::unique_lock<std::mutex> lock(mutex_);
    if (wait) {
        finishedOne_.wait(lock, [this, max] {
            // busy_ covers the job that has left jobs_ but has no result yet; without it the wait
            // could end too early.
            return finished_.size() >= max || (jobs_.empty() && !busy_);
        });
    }
    while (!finished_.empty() && results.size() < max) {
        results.push_back(std::move(finished_.front()));
        finished_.pop_front();
    }
    return results;
}

void ImageDecodeWorker::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (stopping_)
            return;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        // Decoding runs unlocked, so submit() and takeFinished() need not wait for a whole
        // picture.
        lock.unlock();
        DecodedImage image = decodeImageFile(job.path, job.limits);
        lock.lock();
        busy_ = false;
        finished_.push_back({std::move(job.path), std::move(image)});
        finishedOne_.notify_all();
    }
}

}  // namespace engine
