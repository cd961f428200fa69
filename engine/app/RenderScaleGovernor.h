#pragma once

#include <array>
#include <cstddef>

namespace engine {

// Chooses the share of the window's pixels (in each direction) a frame is drawn
// at, from how long frames take against their interval.
//
// Frames are looked at in spans of kSpan. A span in which more than a tenth of
// the frames run over the interval by kLateShare is late: the scale steps down
// at once to where its 90th-percentile frame would fit the interval (a frame's
// cost grows with its pixels, the square of the scale), by kStep at least and
// never below the minimum. A few long frames (a screen loading its pictures)
// do not make a span late: fewer pixels would not make them shorter. A long
// calm (kCalmSpans spans) that would still fit the interval one step up, with
// kRoomShare to spare, steps it up again. Where vsync holds every frame to the
// interval the cost cannot be read off frames that are on time, so after a
// long calm the governor also tries one step up; a try that runs late is
// stepped back down and the next try waits twice as long.
class RenderScaleGovernor {
  public:
    static constexpr float kStep = 0.1f;
    static constexpr float kDefaultMinimum = 0.4f;
    static constexpr size_t kSpan = 30;
    static constexpr size_t kCalmSpans = 4;
    static constexpr double kLateShare = 1.1;
    static constexpr size_t kLateFramesAllowed = kSpan / 10;
    static constexpr double kRoomShare = 0.8;
    static constexpr size_t kFirstTryAfterSpans = 20;

    explicit RenderScaleGovernor(float minimum = kDefaultMinimum);

    // Tells the governor one frame took `seconds` against a frame interval of
    // `interval` seconds; returns the scale the next frame draws at.
    float frameTook(double seconds, double interval);
    float scale() const { return scale_; }
    float minimum() const { return minimum_; }

  private:
    void spanEnded(double interval);
    // The scale at which a span whose 90th-percentile frame took `slow` seconds would fit.
    float scaleThatFits(double slow, double interval) const;
    void stepTo(float scale);

    float scale_ = 1;
    float minimum_;
    std::array<double, kSpan> span_{};  // the frames of the current span
    size_t spanFrames_ = 0;
    double calmSeconds_ = 0;  // frames of the spans since the last step, all on time
    size_t calmFrames_ = 0;
    size_t calmSpans_ = 0;
    size_t tryAfterSpans_ = kFirstTryAfterSpans;
    bool trying_ = false;  // the last step up was a try, not yet shown to fit
};

}  // namespace engine
