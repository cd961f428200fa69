#pragma once

#include <functional>

#include "engine/base/RefPtr.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Node.h"

// Help for a child who has stopped: once no finger has touched the screen for
// kIdleSeconds, it runs the screen's help (bounce the next button and say its
// line, or bring back the step's hand and line). It helps again only after
// kRepeatSeconds more without a touch, at most kMaxTimes on one screen, and
// never while a question or the grown-ups' gate is open.
// Ownership: a child of the screen it helps; its touch listener (retained
// here) is registered while it is on the stage.
class IdleHelp : public engine::Node {
  public:
    static constexpr float kIdleSeconds = 6;
    static constexpr float kRepeatSeconds = 12;
    static constexpr int kMaxTimes = 3;
    static constexpr int kTag = 230;

    using Help = std::function<void()>;

    // Adds idle help to `screen` (null when there is no screen).
    static IdleHelp* attach(engine::Node* screen, Help help);

    bool init() override;
    void onEnter() override;
    void onExit() override;

    // How many times it has helped on this screen.
    int timesHelped() const { return helped_; }
    // Bounces `node` a little, the way idle help points at a button.
    static void bounce(engine::Node* node);

  private:
    void tick(float dt);
    bool questionOpen() const;

    Help help_;
    engine::RefPtr<engine::EventListenerTouchOneByOne> listener_;
    int fingers_ = 0;     // fingers on the screen now
    float stillFor_ = 0;  // seconds without a finger
    int helped_ = 0;
};
