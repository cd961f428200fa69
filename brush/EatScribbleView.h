#pragma once

#include <functional>
#include <vector>

#include "engine/math/Vec2.h"
#include "engine/scene/Layer.h"

namespace engine {
class Event;
struct PixelBox;
class Sprite;
class EventListenerTouchOneByOne;
class RenderTarget;
class Touch;
}  // namespace engine

// The layer that lets the player bite content away. What can be eaten goes on
// the show layer. While eating is allowed, a snapshot of the show layer is
// shown in its place, and every new touch stamps the bite mask into the
// snapshot, erasing it there, with an eating sound; forbidding eating throws
// the snapshot and its bites away and brings the untouched show layer back.
// The view does not swallow touches, so views stacked above one another are
// bitten by the same touch. The snapshot covers what the show layer draws
// within the visible area, wherever the view sits in it (a composition placed
// at the design area's origin on a taller or wider screen keeps what lies in
// the extra bands), and no more: every pixel a bite can reach, and none that
// would only be drawn transparent each frame. A show layer that draws nothing
// gets no canvas at all; its bites still sound.
//
// Ownership: the show layer and the canvas holder are children; the eat
// canvas is a child of the holder and the bite sprites children of the
// canvas. The view retains its listener template, which is never registered
// itself; the dispatcher retains the registered copy.
class EatScribbleView : public engine::Layer {
  public:
    // While eating, the child kCanvasHolderTag holds the snapshot being eaten, tag kCanvasTag:
    // a canvas of the box the show layer draws in (cut to the visible area), centred on it.
    static constexpr int kCanvasHolderTag = 901;
    static constexpr int kCanvasTag = 902;

    static EatScribbleView* create();
    bool init() override;

    // The layer whose content is eaten.
    virtual engine::Layer* getShowLayer() const { return showLayer_; }
    virtual void setShowLayer(engine::Layer* layer) { showLayer_ = layer; }
    // Shows a snapshot of the show layer in its place and starts taking bites.
    void allowEat();
    // Drops the snapshot and its bites, stops biting and shows the show layer again.
    void forbidEat();
    // True between allowEat() and forbidEat().
    bool isEating() const { return eating_; }
    // How much of the snapshot is left uneaten, from 1 (whole, not eating, or
    // nothing to eat) to 0, from the count each bite keeps up to date.
    float leftUneaten();
    // Fades what is left of the snapshot away over `seconds`, then stops drawing
    // it: the last crumbs go when the cupcake is all but eaten.
    void eatTheRest(float seconds);
    // Called after each bite that lands on the snapshot.
    void setBitten(std::function<void()> bitten) { bitten_ = std::move(bitten); }
    // Where the bites since allowEat() landed (points of the view), oldest first.
    const std::vector<engine::Vec2>& getBites() const { return bites_; }
    // Takes a bite at `point` of the view, silently (bites kept from an earlier
    // run); nothing when not eating or outside the visible area.
    void biteAt(const engine::Vec2& point);

    // Bites at the touch when it lies on the view; claims every touch.
    bool touchBegan(engine::Touch* touch, engine::Event* event);
    void touchMoved(engine::Touch* touch, engine::Event* event);
    void touchEnded(engine::Touch* touch, engine::Event* event);

  protected:
    ~EatScribbleView() override;

  private:
    // The part of the visible area (in the view's space) the show layer draws in,
    // in whole canvas pixels from the area's corner; empty when it draws nothing.
    engine::Rect snapshotArea() const;
    // Draws the show layer into a new canvas over `area` and hides the show layer.
    void takeSnapshot(const engine::Rect& area);
    // Stamps the bite mask into the snapshot at `point` of the view.
    void stampBite(const engine::Vec2& point);
    // The canvas pixels a stamp of `mask` (a child of the canvas) can change.
    static engine::PixelBox maskBox(engine::Sprite* mask);

    engine::RenderTarget* eatCanvas_ = nullptr;  // none while not eating or with nothing to eat
    engine::Vec2 canvasOrigin_;                  // the canvas's lower-left corner in the view
    engine::Rect visibleArea_;                   // in the view's space, while eating
    bool eating_ = false;
    engine::EventListenerTouchOneByOne* listener_ = nullptr;
    engine::Layer* showLayer_ = nullptr;
    engine::Layer* canvasHolder_ = nullptr;
    size_t opaqueAtStart_ = 0;  // pixels of the snapshot with some alpha
    size_t opaqueLeft_ = 0;     // of those, not bitten away yet (kept once opaqueAtStart_ is)
    std::function<void()> bitten_;
    std::vector<engine::Vec2> bites_;
};
