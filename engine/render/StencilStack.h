#pragma once

#include <functional>

namespace engine {

class Renderer;

// Clips drawing to where a stencil draws (or, inverted, to where it does not),
// one bit of the 8-bit stencil buffer per nested level.
//
// push and pop queue renderer commands, so a level applies to exactly what is
// queued between them, on whatever surface is drawn into then (the window or a
// canvas, each with its own stencil). The stencil's quads go into the level's
// bit only, never into the colour buffer. A level works within the bounds of
// its stencil's quads: its bit is written and, at pop, cleared back to zero in
// that box only (scissored), so every bit is zero wherever no level is open and
// nothing clears the whole stencil but the first level of a window frame.
// Levels deeper than FramebufferStack::kMaxStencilDepth clip by the outer ones
// only (with a log line). Clipping combines with ScissorStack's rectangles.
class StencilStack {
  public:
    // Opens a level: `drawStencil` queues the stencil's quads; what is queued
    // after push and before pop shows only where the level lets it through.
    static void push(Renderer* renderer, bool inverted, const std::function<void()>& drawStencil);
    // Closes the innermost level.
    static void pop(Renderer* renderer);
};

}  // namespace engine
