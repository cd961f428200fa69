#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Rect.h"

namespace engine {

class Texture;

// An off-screen GL framebuffer that draws into a texture, with its own 8-bit
// stencil buffer (cleared at creation). Render targets use it; drawing into it
// goes through the renderer's FramebufferStack.
//
// Ownership: it does not retain the texture; whoever owns the framebuffer keeps
// the texture alive as long as the framebuffer.
class Framebuffer {
  public:
    // The largest side a framebuffer's texture and stencil may have on this GPU.
    static int maxSide();
    // A framebuffer over `texture`; null with `error` set when the GPU cannot make it.
    static std::unique_ptr<Framebuffer> create(const Texture& texture, std::string& error);
    ~Framebuffer();
    Framebuffer(const Framebuffer&) = delete;
    Framebuffer& operator=(const Framebuffer&) = delete;

    // GL name, for DrawSurface.
    unsigned name() const { return framebuffer_; }
    // Reads a rectangle of it now: premultiplied RGBA, bottom row first.
    std::vector<uint8_t> readPixels(int x, int y, int width, int height) const;

    // Fills the framebuffer bound now with a colour (not premultiplied, 0..1);
    // runs inside the renderer's queue.
    static void clearBound(float r, float g, float b, float a);
    // Binds the window's framebuffer with a viewport over all its `width` x
    // `height` pixels, scissor off; runs inside the renderer's queue.
    static void bindWindow(int width, int height);
    // Sets the viewport of the framebuffer bound now (pixels); runs inside the renderer's queue.
    static void setViewport(const Rect& viewport);
    // Reads a rectangle of the framebuffer bound now: RGBA, bottom row first.
    static std::vector<uint8_t> readBoundPixels(int x, int y, int width, int height);

  private:
    Framebuffer() = default;
    bool attach(const Texture& texture, std::string& error);

    unsigned framebuffer_ = 0;
    unsigned stencil_ = 0;
};

}  // namespace engine
