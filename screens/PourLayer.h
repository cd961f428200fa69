#pragma once

#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/events/EventListener.h"
#include "engine/math/Rect.h"
#include "ui/BaseLayer.h"

namespace engine {
class Scene;
class Touch;
}  // namespace engine

// The pouring step: an empty pan of six cups; a touch that ends on an empty
// cup fills it (its batter grows from nothing with a sound). When all six are
// full next (to baking) is shown.
// Ownership: the pan and the cups are children of the screen; the listener
// template is retained here, its clone by the event dispatcher.
class PourLayer : public BaseLayer {
  public:
    // Each cup's touch rectangle is this wide and high.
    static constexpr float kCupSize = 160;
    static constexpr int kCupCount = 6;
    // The cups' bottom-left corners in the design area.
    static constexpr engine::Vec2 kCupCorners[kCupCount] = {{132, 640}, {348, 640}, {132, 426},
                                                            {348, 426}, {132, 221}, {348, 221}};
    // A node that no longer accepts touches.
    static constexpr int kUsedTag = 123;

    static engine::Scene* scene();
    static PourLayer* create();
    bool init() override;
    // Goes on to baking.
    void nextBtnClicked() override;

    // Puts the six cup rectangles (screen coordinates) into tapRects_.
    void initTapRect();

  private:
    bool onPourTouchBegan(engine::Touch* touch, engine::Event* event);
    void onPourTouchEnded(engine::Touch* touch, engine::Event* event);
    // Fills the cup of rectangle `cup`.
    void pour(const engine::Rect& cup);

    std::vector<engine::Rect> tapRects_;
    engine::RefPtr<engine::EventListenerTouchOneByOne> pourListener_;
};
