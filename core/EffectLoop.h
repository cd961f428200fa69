#pragma once

#include <string>

// An effect that plays in a loop while something holds it: the first hold
// starts it, the last release stops it (several fingers painting at once keep
// one loop going). Plays through playEffect, so the sound switch applies.
class EffectLoop {
  public:
    explicit EffectLoop(std::string path) : path_(std::move(path)) {}

    // One more holder; starts the loop for the first.
    void hold();
    // One holder fewer; stops the loop when none is left (nothing when none held).
    void release();
    // Stops the loop and forgets every holder.
    void stop();
    bool isPlaying() const { return holders_ > 0; }

  private:
    std::string path_;
    int holders_ = 0;
    unsigned id_ = 0;
};
