#pragma once

#include <functional>

namespace host {

// Holds a frame loop at its frame rate where nothing else does (a window
// without vsync would otherwise draw flat out and keep a core busy).
//
// Frames start on a steady beat `interval` apart; a frame that ran past its
// beat starts the beat afresh instead of rushing to catch up.
class FramePacer {
  public:
    using Clock = std::function<double()>;       // seconds, steady
    using Sleep = std::function<void(double)>;   // waits about this many seconds

    FramePacer(Clock now, Sleep sleep) : now_(std::move(now)), sleep_(std::move(sleep)) {}

    // Waits until the next frame is due, `interval` seconds after the last one.
    void waitForNextFrame(double interval);

  private:
    Clock now_;
    Sleep sleep_;
    double due_ = -1;  // when the next frame starts; negative before the first
};

}  // namespace host
