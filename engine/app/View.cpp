/*
 * Fits the design area into the window's pixels and converts points between the two. A new frame
 * or design size recomputes the scale and viewport that both conversions share.
 */
#include "engine/app/View.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Window.h"

namespace engine {

View* View::create(const std::string& title, const Size& size) {
    Window* window = Window::create(title, static_cast<int>(size.width),
                                    static_cast<int>(size.height), WindowOptions{});
    if (!window)
        return nullptr;
    View* view = createWithWindow(window);
    // Only a window made here is deleted with the view; one passed to createWithWindow stays its
    // caller's.
    view->ownsWindow_ = true;
    return view;
}

View* View::createWithWindow(Window* window) {
    auto* view = new View();
    view->window_ = window;
    if (window) {
        view->title_ = window->getTitle();
        Size pixels = window->getDrawableSize();
        view->setFrameSize(pixels.width, pixels.height);
    }
    // The caller must retain the view to keep it beyond the next pool drain.
    view->autorelease();
    return view;
}

View::~View() {
    if (ownsWindow_)
        delete window_;
}

void View::setFrameSize(float width, float height) {
    frameSize_ = {width, height};
    updateViewport();
}

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy) {
    designSize_ = {width, height};
    updateViewport();
}

void View::updateViewport() {
    if (designSize_.width <= 0 || designSize_.height <= 0)
        return;
    // The smaller ratio keeps the whole area visible, with bars around it. Frame 1920x1080 and
    // design 1024x768 give min(1.875, 1.40625), so the viewport is 1440x1080 at x 240.
    scale_ = std::min(frameSize_.width / designSize_.width, frameSize_.height / designSize_.height);
    float width = designSize_.width * scale_, height = designSize_.height * scale_;
    viewport_ = {std::round((frameSize_.width - width) / 2),
                 std::round((frameSize_.height - height) / 2), std::round(width),
                 std::round(height)};
}

Vec2 View::windowToWorld(const Vec2& pixels) const {
    // Window y runs down and world y up. In the frame above, pixel (960, 270) has yUp 810 and
    // becomes point (512, 576).
    float yUp = frameSize_.height - pixels.y;
    return {(pixels.x - viewport_.origin.x) / scale_, (yUp - viewport_.origin.y) / scale_};
}

Vec2 View::worldToWindow(const Vec2& point) const {
    float x = point.x * scale_ + viewport_.origin.x;
    float yUp = point.y * scale_ + viewport_.origin.y;
    return {x, frameSize_.height - yUp};
}

void View::swapBuffers() {
    if (window_)
        window_->swapBuffers();
}

void View::setFullscreen(bool fullscreen) {
    if (!window_)
        return;
    window_->setFullscreen(fullscreen);
    // The switch can change the drawable size, so it is read again afterwards.
    Size pixels = window_->getDrawableSize();
    setFrameSize(pixels.width, pixels.height);
}

}  // namespace engine
