#pragma once

#include <functional>

namespace host {

// Holds a frame loop at its frame rate where nothing else does (a window
// without vsync would otherwise draw flat out and keep a core busy).
//
// Frames start on a steady beat `interval` apart. A frame that by itself took
// nearly the interval (vsync holds the rate, or the work is slow) waits for
// nothing and starts the beat afresh, so pacing never fights vsync and a late
// frame is not made up by rushing.
class FramePacer {
  public:
    using Clock = std::function<double()>;       // seconds, steady
    using Sleep = std::function<void(double)>;   // waits about this many seconds

    FramePacer(Clock now, Sleep sleep) : now_(std::move(now)), sleep_(std::move(sleep)) {}

    // Waits until the next frame is due, `interval` seconds after the last one.
    void waitForNextFrame(double interval);

    // A frame this share of the interval long is held already.
    static constexpr double kHeldShare = 0.9;

  private:
    Clock now_;
    Sleep sleep_;
    double due_ = -1;  // when the last frame was due to start; negative before the first
    double woke_ = 0;  // when the last wait ended (the frame's start)
};

}  // namespace host
