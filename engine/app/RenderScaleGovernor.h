#pragma once

#include <array>
#include <cstddef>

namespace engine {

// Chooses the share of the window's pixels (in each direction) a frame is drawn
// at, from how long frames take against their interval.
//
// Frames are looked at in spans of kSpan; a span's slow frame is its 90th
// percentile. A span in which more than a tenth of the frames run over the
// interval is late: the scale steps down at once to where its slow frame would
// take kAimShare of the interval (a frame's cost grows with its pixels, the
// square of the scale), by kStep at least and never below the minimum. Aiming
// under the interval leaves room for the frames that cost more than the span
// showed. A few long frames (a screen loading its pictures) do not make a span
// late: fewer pixels would not make them shorter.
//
// A long calm (kCalmSpans spans) whose slowest span would still take no more
// than kAimShare of the interval one step up steps it up again. Since a frame
// costs more than its pixels say (scaling up the frame, text at every pixel),
// that guess can be wrong: a step up that runs late before its own calm is
// over steps back down, and the next step up waits twice as long.
//
// Where vsync holds every frame to the interval (most frames take nearly all
// of it) the cost cannot be read off frames that are on time: a frame is then
// late only past kLateShare of the interval, and after a long calm the
// governor tries one step up; a try that runs late is stepped back down and
// the next try waits twice as long. Frames well under the interval show their
// cost, so they are never tried.
class RenderScaleGovernor {
  public:
    static constexpr float kStep = 0.1f;
    static constexpr float kDefaultMinimum = 0.4f;
    static constexpr size_t kSpan = 30;
    static constexpr size_t kCalmSpans = 4;
    static constexpr double kAimShare = 0.8;
    static constexpr double kHeldShare = 0.9;  // a span's median past it: held by vsync
    static constexpr double kLateShare = 1.1;  // when held, late only past this
    static constexpr size_t kLateFramesAllowed = kSpan / 10;
    static constexpr size_t kFirstTryAfterSpans = 20;

    explicit RenderScaleGovernor(float minimum = kDefaultMinimum);

    // Tells the governor one frame took `seconds` against a frame interval of
    // `interval` seconds; returns the scale the next frame draws at.
    float frameTook(double seconds, double interval);
    float scale() const { return scale_; }
    float minimum() const { return minimum_; }

  private:
    void spanEnded(double interval);
    void stepDown(double slow, double interval);
    void calmSpan(double slow, bool held, double interval);
    // The scale at which a frame that took `slow` seconds would take `target` seconds.
    float scaleThatTakes(double slow, double target) const;
    void stepTo(float scale);

    float scale_ = 1;
    float minimum_;
    std::array<double, kSpan> span_{};  // the frames of the current span
    size_t spanFrames_ = 0;
    double calmSlow_ = 0;  // the slowest slow frame of the spans since the last step
    size_t calmSpans_ = 0;
    size_t upAfterSpans_ = kCalmSpans;
    size_t tryAfterSpans_ = kFirstTryAfterSpans;
    bool steppedUp_ = false;  // the last step was up, not yet shown to fit
    bool trying_ = false;     // and it was a try
};

}  // namespace engine
