#pragma once

#include <functional>
#include <string>
#include <utility>

#include "engine/base/RefPtr.h"
#include "engine/math/Color.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class RenderTarget;
class Sprite;
class Touch;
}  // namespace engine

class Scribble;

// The layer on which the player paints a frosting onto the cupcake with a
// finger: wherever the finger passes, the frosting picture becomes visible in
// an off-screen canvas that the view shows. The first frosting of a run of the
// app brings an animated hand that shows what to do.
//
// One touch listener, one hint hand and one hint count serve the whole app:
// each view's initialisation makes the listener its own, forbidScribble() and
// openScribble() take it off and put it back.
//
// Ownership: the view owns its scribble and retains the target sprite (which
// is not in the scene); its canvases and the hint hand are children. The
// process-wide listener is retained until the next view replaces it.
class CandyScribbleView : public engine::Layer {
  public:
    // Heard in a loop while a finger paints a chosen frosting.
    static constexpr const char* kPaintSound = "sound/squish.mp3";

    static CandyScribbleView* create();
    CandyScribbleView();
    bool init() override;

    // Solid dabs, Paint, and the brush picture "solid_brush.png".
    void brushAction();
    // A placeholder coating: an empty target and a tiny canvas at (322, 445),
    // never painted and so never drawn.
    void initCandyCoating();
    // Paints from picture `file` from now on, into a new canvas at (316, 512).
    void updateScribble(const std::string& file);
    // From now on, paints the grey picture `greyPicture` (of the frosting's size)
    // coloured in `tint`, keeping its shading; null paints the frosting's own
    // picture. Nothing before updateScribble(), and the own picture when the
    // grey one is missing.
    void setTint(const engine::Color3B* tint, const std::string& greyPicture);
    // The tint strokes are painted in now (null: the frosting's own colours).
    const engine::Color3B* getTint() const { return hasTint_ ? &tint_ : nullptr; }
    // Touches stop painting; a shown hint hand goes away.
    void forbidScribble();
    // Touches paint again (the listener is never registered twice).
    void openScribble();

    // Called when a touch starts a stroke on a chosen frosting: before its first
    // dab on the coating canvas (touches that never reach the canvas make none).
    void setStrokeStarted(std::function<void(CandyScribbleView*)> callback) {
        strokeStarted_ = std::move(callback);
    }

    // The coating canvas (null until updateScribble()).
    virtual engine::RenderTarget* getRtx() const { return rtx_; }
    virtual void setRtx(engine::RenderTarget* rtx) { rtx_ = rtx; }
    // The canvas touches paint into (the most recent one).
    engine::RenderTarget* getCanvas() const { return canvas_; }
    // The sprite whose picture the touches uncover.
    engine::Sprite* getTarget() const { return target_; }
    Scribble* getScribble() const { return scribble_; }

    // One dab under the finger; claims the touch when it begins on the screen
    // and a frosting is chosen.
    bool touchBegan(engine::Touch* touch, engine::Event* event);
    // Paints from the finger back to where it was, without repainting that end.
    void touchMoved(engine::Touch* touch, engine::Event* event);
    // The finger lifted or was cancelled: the squish stops with the last one.
    void touchEnded(engine::Touch* touch, engine::Event* event);

    // The process-wide touch listener (of the view initialised last).
    static engine::EventListenerTouchOneByOne* getListener();
    // The hint hand while it is shown, otherwise null.
    static engine::Sprite* getHand();
    // Lets the hint show again, as in a new run of the app (for tests).
    static void resetHint();

  protected:
    ~CandyScribbleView() override;

  private:
    // A touch location seen as a point of this view, in world space, without the design offset.
    engine::Vec2 paintPoint(const engine::Vec2& location) const;
    // A new canvas the size of the target's texture, at `position`, shown by this view.
    engine::RenderTarget* addCanvas(const engine::Vec2& position);
    void removeHand();
    // Reports the stroke of the touch at `point` once it reaches the canvas.
    void noteStroke(const engine::Vec2& point);
    // Makes `target` (retained) the picture touches uncover.
    void useTarget(engine::Sprite* target);

    Scribble* scribble_ = nullptr;
    engine::Sprite* target_ = nullptr;
    engine::RenderTarget* canvas_ = nullptr;
    engine::RenderTarget* rtx_ = nullptr;
    engine::Sprite* coatingSprite_ = nullptr;
    engine::RefPtr<engine::Sprite> ownTarget_;   // the frosting's picture (after updateScribble)
    engine::RefPtr<engine::Sprite> greyTarget_;  // its grey version, while a tint is chosen
    engine::Color3B tint_;
    bool hasTint_ = false;
    std::function<void(CandyScribbleView*)> strokeStarted_;
    bool strokeReported_ = false;  // for the touch that paints now
};
