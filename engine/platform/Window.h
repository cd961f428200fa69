#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Size.h"

struct SDL_Window;

namespace engine {

// How a window is opened.
struct WindowOptions {
    bool headless = false;    // SDL's offscreen video driver: no display needed
    bool fullscreen = false;  // desktop-sized full screen
    bool resizable = true;
    bool vsync = true;  // wait for the display between frames (ignored headless)
};

// An SDL window with the process's OpenGL ES 2 context (RGBA8 with an 8-bit
// stencil, no depth buffer) current on it. Headless, each swap waits until the
// frame is drawn.
//
// The GL context is made with the first window and kept for the whole process,
// so textures and programs stay valid when windows come and go.
class Window {
  public:
    // Opens a window of `width` x `height` pixels; null with a log line on failure.
    static Window* create(const std::string& title, int width, int height,
                          const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    const std::string& getTitle() const { return title_; }
    // Size of the drawable area in pixels.
    Size getDrawableSize() const;
    void swapBuffers();
    bool isHeadless() const { return headless_; }
    SDL_Window* sdlWindow() const { return window_; }
    // Makes the GL context current on this window.
    void makeCurrent();
    // Shows the picture at `pngPath` (a full path) as the window's icon; false with a log
    // line when it cannot be read.
    bool setIcon(const std::string& pngPath);
    // Fills the screen (desktop-sized) or goes back to a window, with or without a
    // window manager to do it; nothing headless.
    void setFullscreen(bool fullscreen);

    // RGBA pixels of the current framebuffer's rectangle, top row first.
    static std::vector<uint8_t> readPixels(int x, int y, int width, int height);
    // Writes the current framebuffer (the whole window) as an opaque PNG; false on failure.
    bool saveScreenshot(const std::string& path) const;

  private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    std::string title_;
    bool headless_ = false;
};

}  // namespace engine
