#pragma once

#include <vector>

#include "engine/math/Rect.h"

namespace engine {

// A framebuffer the renderer draws into while its queue executes: the window
// or an off-screen canvas.
struct DrawSurface {
    unsigned framebuffer = 0;       // GL name; 0 = the window
    Rect viewport;                  // pixels from the framebuffer's lower-left corner
    float pixelsPerPoint = 1;       // world points to pixels (canvases: 1)
    int stencilDepth = 0;           // clipping levels in use on this surface's stencil
    unsigned invertedLevels = 0;    // bit n - 1 set: level n shows where its stencil did not draw
    bool stencilUndefined = false;  // the window at a frame's start: cleared before first use
};

// The surfaces in use while the renderer executes its queue, the window at the
// bottom. Canvases push themselves in a queued command and pop in another, so
// drawing into a canvas can happen in the middle of a frame: pushing saves the
// GL state the covered surface was drawn with (framebuffer, viewport, scissor,
// stencil test) and pop restores it, and each surface counts its own clipping
// levels because each has its own stencil buffer.
//
// Every method is meant to run inside the renderer's queue (from commands), where
// GL state is current; queue-time code must not rely on `current()`.
class FramebufferStack {
  public:
    // Forgets every pushed surface and makes `window` the bottom (frame start).
    void reset(const DrawSurface& window);
    // Binds `surface`'s framebuffer and viewport; scissor and stencil test off.
    void push(const DrawSurface& surface);
    // Returns to the surface beneath with the GL state it had; ignored at the bottom.
    void pop();
    // The surface drawn into now.
    DrawSurface& current() { return entries_.empty() ? base_ : entries_.back().surface; }
    // Number of surfaces pushed above the window.
    size_t depth() const { return entries_.size(); }
    // A rectangle of world points as pixels of the current surface (for scissor boxes).
    Rect worldToPixels(const Rect& world);

    // Sets the stencil test for drawing inside `surface`'s open clipping levels:
    // level n owns stencil bit n - 1, and a pixel is drawn only where every
    // level lets it through (its bit set, or clear for an inverted level).
    // No open level switches the test off.
    static void applyStencilTest(const DrawSurface& surface);
    // Clipping levels one stencil buffer can hold.
    static constexpr int kMaxStencilDepth = 8;

  private:
    struct SavedState {
        int framebuffer = 0;
        int viewport[4] = {0, 0, 0, 0};
        bool scissorEnabled = false;
        int scissorBox[4] = {0, 0, 0, 0};
    };
    struct Entry {
        DrawSurface surface;
        SavedState below;  // the GL state of the surface beneath
    };

    DrawSurface base_;
    std::vector<Entry> entries_;
};

}  // namespace engine
