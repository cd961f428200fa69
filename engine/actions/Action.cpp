/*
 * Implements the timing shared by actions. An interval action adds up frame times and turns them
 * into progress for update; an instant action does its work once. Both report the unused part of
 * their last step, which containers hand to the next action.
 */
#include "engine/actions/Action.h"

#include <algorithm>

namespace engine {

namespace {
// Absorbs rounding of summed frame times, so 60 steps of 1/60 s end a 1 s action.
constexpr float kTimeTolerance = 1e-4f;
}  // namespace

void Action::startWithTarget(Node* target) {
    target_ = target;
}

void Action::stop() {
    target_ = nullptr;
}

ActionInterval::ActionInterval(float duration) : FiniteTimeAction(std::max(duration, 0.f)) {}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
}

void ActionInterval::step(float dt) {
    elapsed_ += dt;
    // With a duration of 2 s, 0.5 s elapsed gives 0.25. A zero duration goes straight to 1,
    // avoiding the division.
    float t = duration_ <= 0 || elapsed_ + kTimeTolerance >= duration_ ? 1.f : elapsed_ / duration_;
    update(std::clamp(t, 0.f, 1.f));
}

bool ActionInterval::isDone() const {
    return elapsed_ + kTimeTolerance >= duration_;
}

float ActionInterval::overrun() const {
    // A 0.5 s action at 0.6 s elapsed reports 0.1 s.
    return isDone() ? std::max(0.f, elapsed_ - duration_) : 0.f;
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
    overrun_ = 0;
}

void ActionInstant::step(float dt) {
    if (done_)
        return;
    done_ = true;
    // Instant actions take no time, so the whole step is left over.
    overrun_ = dt;
    execute();
}

}  // namespace engine
