#pragma once

#include <cstddef>
#include <optional>
#include <vector>

namespace engine {

// Where, in a frame's queue, drawing may switch from a scaled-down frame to
// the window's full resolution: the item before which the scaled frame is
// scaled up into the window, so that everything queued from there on is drawn
// straight into the window, sharp, in its own order over the scaled-up frame.
//
// Text asks for the switch (`ask`). Only the first ask of a frame sets the
// point, and only where the window's drawing state is plain: inside a canvas
// the ask is ignored (the canvas has pixels of its own, drawn at its own
// size), and inside a clip the point moves back to where the outermost open
// clip began, so the clip's stencil or scissor is made in the window. The
// clips and canvases tell it when they open and close, as they are queued.
//
// Items are indices of the renderer's queue; everything is queue-time state.
class FullResolutionPoint {
  public:
    // A new frame: no point. A clip or canvas still open began before the
    // frame, so none can be set inside it.
    void beginFrame();
    // A clip or a canvas opens at item `item` / the innermost one closes.
    void openClip(size_t item) { open_.push_back({item, false}); }
    void openCanvas(size_t item) { open_.push_back({item, true}); }
    void close();
    // Text is queued from item `item` on.
    void ask(size_t item);
    // The items from `item` on were dropped undrawn.
    void dropFrom(size_t item);
    // The queue was drawn and emptied: its items are gone. A clip or canvas
    // still open then began in a queue already drawn, so no point can be set
    // inside it any more this frame: the same as a new frame.
    void queueDrawn() { beginFrame(); }
    // The item the switch goes before; none when nothing asked (or could).
    std::optional<size_t> point() const { return point_; }

  private:
    struct Open {
        size_t item;
        bool canvas;
    };
    std::vector<Open> open_;
    std::optional<size_t> point_;
    bool blocked_ = false;  // the open clip or canvas began before the last drawing
};

}  // namespace engine
