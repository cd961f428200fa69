#pragma once

#include <memory>

#include "engine/base/RefPtr.h"
#include "engine/math/Rect.h"
#include "engine/math/Size.h"

namespace engine {

class Framebuffer;
class ProgramState;
class Renderer;
class Texture;

// An off-screen frame a fraction of the window's pixels, which the frame is
// drawn into and then scaled up to fill the window: fewer pixels to fill on a
// machine too slow for the whole window.
//
// The scaling up happens where the frame's text begins (the renderer's
// full-resolution point), or at the end when it has none: what is queued
// after that point is drawn straight into the window at every pixel, over the
// scaled-up frame and in its own order, so text is as sharp as at scale 1
// and whatever covers it still covers it.
//
// Ownership: owns its framebuffer and retains its texture and program state;
// the renderer's queue retains what it draws with.
class ScaledFrame {
  public:
    enum class Filter { Nearest, Linear };

    ScaledFrame();
    ~ScaledFrame();
    ScaledFrame(const ScaledFrame&) = delete;
    ScaledFrame& operator=(const ScaledFrame&) = delete;

    // Queues the start of a frame drawn at `scale` of a window of `window`
    // pixels whose letterboxed `viewport` shows `designSize` points; false
    // (nothing queued) when the GPU cannot make the off-screen frame.
    bool begin(Renderer* renderer, const Size& window, const Rect& viewport,
               const Size& designSize, float scale);
    // Puts the scaling up of the frame begun into the whole window at the
    // renderer's full-resolution point, or at the end of its queue; the rest of
    // the queue then draws into the window's letterboxed viewport.
    void present(Renderer* renderer, Filter filter);
    // The off-screen frame's size in pixels (0 x 0 before the first begin).
    int pixelsWide() const { return width_; }
    int pixelsHigh() const { return height_; }

  private:
    bool makeFrame(int width, int height);

    RefPtr<Texture> texture_;
    std::unique_ptr<Framebuffer> framebuffer_;
    RefPtr<ProgramState> state_;
    Filter appliedFilter_ = Filter::Linear;
    int width_ = 0, height_ = 0;
    Size window_;
    Rect viewport_;  // the window's, in its pixels
    float pixelsPerPoint_ = 1;
};

}  // namespace engine
