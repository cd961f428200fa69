#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/ImageFile.h"

namespace engine {

// One background thread that decodes picture files, so that opening a screen
// full of pictures does not stall the frame. It reads the files and decodes
// them into memory it owns (decodeImageFile); it never touches GL, nodes,
// reference counts, the texture cache or the log. Jobs go in and results come
// out under one mutex; the thread starts with the first job and is joined when
// the worker is destroyed (after the job it is on).
class ImageDecodeWorker {
  public:
    struct Result {
        std::string path;
        DecodedImage image;
    };

    ImageDecodeWorker() = default;
    ~ImageDecodeWorker();
    ImageDecodeWorker(const ImageDecodeWorker&) = delete;
    ImageDecodeWorker& operator=(const ImageDecodeWorker&) = delete;

    // Queues the file at `path` (a full path) to be decoded within `limits`.
    void submit(const std::string& path, const ImageLimits& limits);
    // Takes up to `max` finished results, oldest first. With `wait`, first
    // waits until `max` are finished or nothing else is under way.
    std::vector<Result> takeFinished(size_t max, bool wait = false);

  private:
    struct Job {
        std::string path;
        ImageLimits limits;
    };
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;      // a job came, or the worker is stopping
    std::condition_variable finishedOne_;
    std::deque<Job> jobs_;
    std::deque<Result> finished_;
    bool busy_ = false;  // a job is being decoded
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace engine
