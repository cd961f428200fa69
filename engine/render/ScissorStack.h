#pragma once

#include <functional>

#include "engine/math/Rect.h"

namespace engine {

class Renderer;

// Clips drawing to rectangles with the GL scissor test; nested rectangles
// intersect.
//
// push and pop queue renderer commands, so the clip applies to exactly what is
// queued between them. The pixel box is worked out when the command runs:
// the world rectangle goes through the pixel mapping (the hook below), then is
// intersected with the scissor box in force at that moment, if the scissor test
// is on. pop puts back the scissor state that push found. Code that switches to
// another framebuffer in the middle of the queue (an off-screen canvas) turns
// the scissor test off when it switches and restores it when it returns, so a
// clip never leaks from one framebuffer into another.
class ScissorStack {
  public:
    // Maps a rectangle of world points to pixels of the framebuffer being drawn
    // now; called while the queue executes.
    using PixelMapping = std::function<Rect(const Rect& world)>;

    // Clips what is queued next to `world`, within the clip in force.
    static void push(Renderer* renderer, const Rect& world);
    // Ends the innermost clip.
    static void pop(Renderer* renderer);

    // Replaces the pixel mapping (null restores the default, windowMapping).
    static void setPixelMapping(PixelMapping mapping);
    // `world` in pixels through the current mapping.
    static Rect toPixels(const Rect& world);
    // The default mapping: through the director's view (letterbox viewport and scale).
    static Rect windowMapping(const Rect& world);
};

}  // namespace engine
