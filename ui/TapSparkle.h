#pragma once

#include "engine/base/RefPtr.h"
#include "engine/events/EventListener.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Node.h"

// A small sparkle and a tinkle where a tap lands on nothing: added to a
// screen, it takes the touches that no button, item or view of the screen
// claimed, and answers those that lift close to where they went down.
// Ownership: a child of the screen; its listener (retained) is registered
// while the node is on the stage; each sparkle is a child that removes itself.
class TapSparkle : public engine::Node {
  public:
    // How far a finger may move and still make a tap (design units).
    static constexpr float kTapSlop = 24;
    static constexpr float kSparkleScale = 0.5f;
    static constexpr const char* kSound = "sound/sparkle.mp3";

    static TapSparkle* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;

  private:
    void sparkleAt(const engine::Vec2& location);

    engine::RefPtr<engine::EventListenerTouchOneByOne> listener_;
};
