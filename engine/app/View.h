#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/math/Rect.h"

namespace engine {

class Window;

// How the design resolution is fitted into the frame.
enum class ResolutionPolicy {
    // One uniform scale, the smaller of the two frame/design ratios: the whole
    // design area stays visible, centred, with black borders if the shapes differ.
    ShowAll,
};

// The drawing surface as the game sees it: a frame in pixels and a design
// resolution in points mapped onto it.
// Ownership: a view made by create() owns its window; a view made by the host
// for a window the host owns does not.
class View : public Ref {
  public:
    // A view with its own new window of `size` pixels titled `title`
    // (offscreen when the SDL video driver is "offscreen").
    static View* create(const std::string& title, const Size& size);
    // A view over a window someone else owns.
    static View* createWithWindow(Window* window);

    const std::string& getTitle() const { return title_; }
    // Frame size in pixels.
    Size getFrameSize() const { return frameSize_; }
    // Updates the frame size (the window was resized); keeps the design resolution.
    void setFrameSize(float width, float height);
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return designSize_; }
    // Where the design area lies in the frame, in pixels from the lower-left.
    Rect getViewport() const { return viewport_; }
    // Pixels per design point.
    float getScale() const { return scale_; }
    // A window position (pixels from the top-left) in world points.
    Vec2 windowToWorld(const Vec2& pixels) const;
    // A world point as a window position (pixels from the top-left).
    Vec2 worldToWindow(const Vec2& point) const;
    Window* getWindow() const { return window_; }
    // Fills the screen or goes back to a window (the design area is fitted again).
    void setFullscreen(bool fullscreen);
    // Shows the frame just drawn.
    void swapBuffers();

  protected:
    View() = default;
    ~View() override;

  private:
    void updateViewport();
    std::string title_;
    Window* window_ = nullptr;
    bool ownsWindow_ = false;
    Size frameSize_;
    Size designSize_;  // none until the game sets it
    Rect viewport_;
    float scale_ = 1;
};

}  // namespace engine
