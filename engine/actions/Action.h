#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;

// Something that changes a node over time.
//
// The action manager calls startWithTarget() once, then step(dt) every frame
// until isDone(), then stop(). Container actions (sequence, spawn, repeat)
// drive their inner actions through the same calls, passing on the time an
// inner action overran its end, so chains stay exact on a fixed clock.
// An action does not retain its target; the action manager retains actions.
class Action : public Ref {
  public:
    static constexpr int kInvalidTag = -1;

    virtual void startWithTarget(Node* target);
    // Advances by `dt` seconds.
    virtual void step(float dt) = 0;
    virtual bool isDone() const = 0;
    // Called once when the action finishes or is stopped.
    virtual void stop();
    // Seconds this action ran past its end during its last step (0 when not done).
    virtual float overrun() const { return 0; }
    // A fresh copy that can run on another node.
    virtual Action* clone() const = 0;

    Node* getTarget() const { return target_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

  protected:
    Action() = default;
    Node* target_ = nullptr;

  private:
    int tag_ = kInvalidTag;
};

// An action with a known duration in seconds.
class FiniteTimeAction : public Action {
  public:
    float getDuration() const { return duration_; }

  protected:
    explicit FiniteTimeAction(float duration) : duration_(duration) {}
    float duration_;
};

// An action spread over its duration: update(t) is called with t running from
// 0 to 1; it reaches 1 exactly when the elapsed time reaches the duration.
class ActionInterval : public FiniteTimeAction {
  public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    float overrun() const override;
    float getElapsed() const { return elapsed_; }
    // Applies progress `t` (0..1) to the target.
    virtual void update(float t) = 0;

  protected:
    explicit ActionInterval(float duration);

  private:
    float elapsed_ = 0;
};

// An action that happens at once, on its first step.
class ActionInstant : public FiniteTimeAction {
  public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }
    float overrun() const override { return overrun_; }
    // Does the action's work.
    virtual void execute() = 0;

  protected:
    ActionInstant() : FiniteTimeAction(0) {}

  private:
    bool done_ = false;
    float overrun_ = 0;
};

}  // namespace engine
