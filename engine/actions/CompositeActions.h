#pragma once

#include <functional>
#include <initializer_list>

#include "engine/actions/Action.h"
#include "engine/base/Vector.h"

namespace engine {

// Runs its actions one after the other. An action's overrun of its end is
// handed to the next one in the same frame, so instant actions (call-backs)
// run in the frame the action before them ends, exactly once.
// Retains its actions.
class Sequence : public FiniteTimeAction {
  public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return current_ >= actions_.size(); }
    void stop() override;
    float overrun() const override { return overrun_; }
    Sequence* clone() const override;

  private:
    explicit Sequence(float duration) : FiniteTimeAction(duration) {}
    void advance(float dt);
    Vector<FiniteTimeAction*> actions_;
    size_t current_ = 0;
    float overrun_ = 0;
};

// Runs its actions at the same time; done when all are. Retains its actions.
class Spawn : public FiniteTimeAction {
  public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    void stop() override;
    float overrun() const override;
    Spawn* clone() const override;

  private:
    explicit Spawn(float duration) : FiniteTimeAction(duration) {}
    Vector<FiniteTimeAction*> actions_;
    std::vector<bool> finished_;
};

// Restarts its action each time it ends, forever. Retains its action.
class RepeatForever : public Action {
  public:
    static RepeatForever* create(FiniteTimeAction* action);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    void stop() override;
    RepeatForever* clone() const override;

  private:
    RepeatForever() = default;
    Vector<FiniteTimeAction*> inner_;  // exactly one
};

// Calls a function once.
class CallFunc : public ActionInstant {
  public:
    static CallFunc* create(std::function<void()> function);
    void execute() override;
    CallFunc* clone() const override { return create(function_); }

  private:
    explicit CallFunc(std::function<void()> function) : function_(std::move(function)) {}
    std::function<void()> function_;
};

// Shows, hides or removes the target at once.
class Show : public ActionInstant {
  public:
    static Show* create();
    void execute() override;
    Show* clone() const override { return create(); }
};

class Hide : public ActionInstant {
  public:
    static Hide* create();
    void execute() override;
    Hide* clone() const override { return create(); }
};

class RemoveSelf : public ActionInstant {
  public:
    static RemoveSelf* create();
    void execute() override;
    RemoveSelf* clone() const override { return create(); }
};

}  // namespace engine
