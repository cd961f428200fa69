/*
 * Keeps a list of running actions per node and steps them in the order the nodes were first added.
 * Stepping can add, stop or remove actions, so update walks copies of the lists and looks the live
 * entry up again before each step. Actions end through finish, whether done or removed, while
 * emptied entries stay until the end of update.
 */
#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"

namespace engine {

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target)
        return;
    auto [it, isNew] = entries_.try_emplace(target);
    if (isNew)
        order_.push_back(target);
    // An entry left empty may belong to a dead node at the same address: the
    // caller's pause state is the one that holds.
    if (it->second.actions.empty())
        it->second.paused = paused;
    // Adding an action already running on this node does not restart it.
    if (it->second.actions.contains(action))
        return;
    it->second.actions.pushBack(action);
    action->startWithTarget(target);
}

void ActionManager::finish(Action* action, const Node* target) {
    // Does nothing when the action is no longer listed, so an action that removed itself during
    // its own step is not stopped twice.
    auto it = entries_.find(target);
    if (it == entries_.end() || !it->second.actions.contains(action))
        return;
    // The list may hold the last reference, and stop() still has to run after the erase.
    action->retain();
    it->second.actions.eraseObject(action);
    action->stop();
    action->release();
}

void ActionManager::removeAction(Action* action) {
    // The target is cleared by stop(), so removing a finished action has no effect. An inner
    // action of a container has a target but is not listed, so it is left running.
    if (action && action->getTarget())
        finish(action, action->getTarget());
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
    if (Action* action = getActionByTag(tag, target))
        finish(action, target);
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    auto it = entries_.find(target);
    if (it == entries_.end())
        return;
    // A copy, because finish erases from the live list during the loop.
    Vector<Action*> actions = it->second.actions;
    for (Action* action : actions)
        finish(action, target);
}

void ActionManager::removeAllActions() {
    std::vector<const Node*> targets = order_;
    for (const Node* target : targets)
        removeAllActionsFromTarget(target);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    auto it = entries_.find(target);
    if (it == entries_.end())
        return nullptr;
    for (Action* action : it->second.actions) {
        if (action->getTag() == tag)
            return action;
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    auto it = entries_.find(target);
    return it == entries_.end() ? 0 : it->second.actions.size();
}

void ActionManager::pauseTarget(const Node* target) {
    // A node without an entry is ignored and the pause is not remembered; a later addAction brings
    // its own pause state.
    auto it = entries_.find(target);
    if (it != entries_.end())
        it->second.paused = true;
}

void ActionManager::resumeTarget(const Node* target) {
    auto it = entries_.find(target);
    if (it != entries_.end())
        it->second.paused = false;
}

void ActionManager::update(float dt) {
    // Nodes first added during this update are not in the copy and wait for the next one.
    std::vector<const Node*> targets = order_;
    for (const Node* target : targets) {
        auto it = entries_.find(target);
        if (it == entries_.end() || it->second.paused)
            continue;
        Vector<Action*> actions = it->second.actions;  // actions may add or stop others
        for (Action* action : actions) {
            // Looked up again for each action, since an earlier step may have added nodes and so
            // invalidated the iterator, or paused this node.
            it = entries_.find(target);
            if (it == entries_.end() || it->second.paused)
                break;
            // Skips an action that an earlier one in this round removed.
            if (!it->second.actions.contains(action))
                continue;
            action->step(dt);
            if (action->isDone())
                finish(action, target);
        }
    }
    // Forget targets with nothing left to run.
    std::erase_if(order_, [this](const Node* target) {
        auto it = entries_.find(target);
        if (it == entries_.end())
            return true;
        if (it->second.actions.empty()) {
            // Entries are erased only here, after stepping, together with their place in the order
            // list, so the two stay matched.
            entries_.erase(it);
            return true;
        }
        return false;
    });
}

}  // namespace engine
