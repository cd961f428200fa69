#pragma once

#include <functional>

#include "engine/math/Rect.h"
#include "engine/render/PixelBox.h"

namespace engine {

class Renderer;

// Clips drawing to rectangles with the GL scissor test; nested rectangles
// intersect.
//
// push and pop queue renderer commands, so the clip applies to exactly what is
// queued between them. The pixel box is worked out when the command runs: the
// world rectangle goes through the pixel mapping, then is intersected with the
// scissor box in force at that moment, if the scissor test is on. pop puts back
// the scissor state that push found.
//
// The pixel mapping is the hook for drawing into other framebuffers. By default
// it is the renderer's framebuffer stack (FramebufferStack::worldToPixels): the
// window's letterbox viewport and scale, or a canvas's own pixels while a canvas
// is being drawn. Switching surfaces turns the scissor test off and restores it
// on return, so a clip never leaks from one framebuffer into another.
class ScissorStack {
  public:
    // Maps a rectangle of world points to pixels of the framebuffer being drawn
    // now; called while the queue executes.
    using PixelMapping = std::function<Rect(const Rect& world)>;

    // Clips what is queued next to `world`, within the clip in force.
    static void push(Renderer* renderer, const Rect& world);
    // Ends the innermost clip.
    static void pop(Renderer* renderer);

    // Replaces the pixel mapping (null restores the default, the framebuffer stack's).
    static void setPixelMapping(PixelMapping mapping);
    // `world` in pixels of the surface `renderer` draws into now (while its queue executes).
    static Rect toPixels(Renderer* renderer, const Rect& world);

    // The GL scissor box in force now, and setting it with the test on or off
    // (for commands that clip by other means and put the scissor back).
    static PixelBox currentBox();
    static void apply(bool enabled, const PixelBox& box);
};

}  // namespace engine
