/*
 * Combines actions into one that the action manager can drive like a single action, and supplies
 * small instant actions for use inside them. Sequence runs its list one by one, Spawn runs it side
 * by side, and RepeatForever restarts its one action. Containers start, step and stop their inner
 * actions themselves and pass leftover time along. Any inner step may stop the container, which
 * clears target_; the loops therefore hold a reference to themselves and test target_ after each
 * step.
 */
#include "engine/actions/CompositeActions.h"

#include <algorithm>

#include "engine/scene/Node.h"

namespace engine {

namespace {

// The actions given, without the null ones.
Vector<FiniteTimeAction*> present(std::initializer_list<FiniteTimeAction*> actions) {
    // Dropping nulls here lets the containers use their lists without further checks.
    Vector<FiniteTimeAction*> list;
    for (FiniteTimeAction* action : actions) {
        if (action)
            list.pushBack(action);
    }
    return list;
}

// A fresh copy of each action, for a container's clone.
Vector<FiniteTimeAction*> clones(const Vector<FiniteTimeAction*>& actions) {
    // Copies are needed because an action keeps its target and progress, so one object cannot
    // serve two containers.
    Vector<FiniteTimeAction*> list;
    for (FiniteTimeAction* action : actions)
        list.pushBack(static_cast<FiniteTimeAction*>(action->clone()));
    return list;
}

}  // namespace

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    Vector<FiniteTimeAction*> list = present(actions);
    float duration = 0;
    for (FiniteTimeAction* action : list)
        duration += action->getDuration();
    auto* sequence = new Sequence(duration);
    sequence->actions_ = std::move(list);
    return autoreleased(sequence);
}

void Sequence::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    // Resetting the position lets the same sequence run again, for example inside RepeatForever.
    current_ = 0;
    overrun_ = 0;
    if (!actions_.empty())
        actions_[0]->startWithTarget(target);
}

void Sequence::step(float dt) {
    advance(dt);
}

void Sequence::advance(float dt) {
    // The sequence may be stopped from inside a call-back; hold on to it.
    retain();
    while (current_ < actions_.size() && target_) {
        FiniteTimeAction* action = actions_[current_];
        action->step(dt);
        if (!action->isDone())
            break;
        // Read before stop() and given to the next action in the same frame: with two 0.5 s
        // actions and a step of 0.6 s, the second starts with 0.1 s already used. An instant
        // action that follows runs at once, even with 0 s left.
        dt = action->overrun();
        action->stop();
        if (!target_)
            break;  // stopped by the action just run
        if (++current_ < actions_.size()) {
            actions_[current_]->startWithTarget(target_);
        } else {
            // After the last action the remaining time becomes the sequence's own overrun, for an
            // enclosing container to pass on.
            overrun_ = dt;
        }
    }
    release();
}

void Sequence::stop() {
    // Only the action in progress needs stopping: earlier ones were stopped as they finished and
    // later ones never started.
    if (current_ < actions_.size() && actions_[current_]->getTarget())
        actions_[current_]->stop();
    // Moves past the end so that no action counts as current after a stop.
    current_ = actions_.size();
    Action::stop();
}

Sequence* Sequence::clone() const {
    auto* copy = new Sequence(duration_);
    copy->actions_ = clones(actions_);
    return autoreleased(copy);
}

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    Vector<FiniteTimeAction*> list = present(actions);
    // The longest action sets the duration, as all start together.
    float duration = 0;
    for (FiniteTimeAction* action : list)
        duration = std::max(duration, action->getDuration());
    auto* spawn = new Spawn(duration);
    spawn->actions_ = std::move(list);
    return autoreleased(spawn);
}

void Spawn::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    // One flag per action, so that each is stopped once, when it finishes, and not stepped again.
    finished_.assign(actions_.size(), false);
    for (FiniteTimeAction* action : actions_)
        action->startWithTarget(target);
}

void Spawn::step(float dt) {
    retain();
    for (size_t i = 0; i < actions_.size() && target_; ++i) {
        if (finished_[i])
            continue;
        actions_[i]->step(dt);
        if (actions_[i]->isDone()) {
            finished_[i] = true;
            actions_[i]->stop();
        }
    }
    release();
}

bool Spawn::isDone() const {
    // An empty spawn counts as done at once.
    return std::all_of(finished_.begin(), finished_.end(), [](bool done) { return done; });
}

float Spawn::overrun() const {
    float least = 0;
    bool first = true;
    for (FiniteTimeAction* action : actions_) {
        // Only actions as long as the spawn itself decide when it ends; shorter ones are marked -1
        // and ignored. With actions of 1 s and 0.4 s and 1.1 s elapsed, the result is 0.1 s. Among
        // equally long ones the smallest overrun wins.
        float value = action->getDuration() == duration_ ? action->overrun() : -1;
        if (value >= 0 && (first || value < least))
            least = value, first = false;
    }
    return least;
}

void Spawn::stop() {
    for (size_t i = 0; i < actions_.size(); ++i) {
        // The size test covers a spawn stopped before it was ever started, when there are no flags
        // yet.
        if (i < finished_.size() && !finished_[i])
            actions_[i]->stop();
    }
    finished_.assign(actions_.size(), true);
    Action::stop();
}

Spawn* Spawn::clone() const {
    auto* copy = new Spawn(duration_);
    copy->actions_ = clones(actions_);
    return autoreleased(copy);
}

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
    auto* repeat = new RepeatForever();
    if (action)
        repeat->inner_.pushBack(action);
    repeat->autorelease();
    return repeat;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    if (!inner_.empty())
        inner_[0]->startWithTarget(target);
}

void RepeatForever::step(float dt) {
    // A repeat created with null has no inner action and simply does nothing.
    if (inner_.empty())
        return;
    FiniteTimeAction* action = inner_[0];
    retain();
    // A zero-length inner action would loop forever within one frame; run it once a frame.
    for (int rounds = 0; rounds < 1000 && target_; ++rounds) {
        action->step(dt);
        if (!action->isDone())
            break;
        // Leftover time goes into the next round: a 0.2 s action stepped by 0.5 s completes two
        // rounds and is 0.1 s into the third. The limit of 1000 rounds bounds the work of one
        // frame, and time left beyond it is dropped.
        dt = action->overrun();
        action->stop();
        if (!target_)
            break;
        // Restarted before the test below, so the action is ready to be stepped in the next frame.
        action->startWithTarget(target_);
        if (dt <= 0 || action->getDuration() <= 0)
            break;
    }
    release();
}

void RepeatForever::stop() {
    // The inner action has no target once stopped, so it is not stopped again when it ended the
    // repeat itself.
    if (!inner_.empty() && inner_[0]->getTarget())
        inner_[0]->stop();
    Action::stop();
}

RepeatForever* RepeatForever::clone() const {
    // Null is passed on for an empty repeat, which create accepts.
    return create(inner_.empty() ? nullptr : static_cast<FiniteTimeAction*>(inner_[0]->clone()));
}

CallFunc* CallFunc::create(std::function<void()> function) {
    return autoreleased(new CallFunc(std::move(function)));
}

void CallFunc::execute() {
    if (function_) {
        auto function = function_;  // the action may die inside the call
        function();
    }
}

Show* Show::create() {
    return autoreleased(new Show());
}

void Show::execute() {
    if (target_)
        target_->setVisible(true);
}

Hide* Hide::create() {
    return autoreleased(new Hide());
}

void Hide::execute() {
    if (target_)
        target_->setVisible(false);
}

RemoveSelf* RemoveSelf::create() {
    return autoreleased(new RemoveSelf());
}

void RemoveSelf::execute() {
    // Nothing is read after this call, as the removal may end this action too.
    if (target_)
        target_->removeFromParentAndCleanup(true);
}

}  // namespace engine
