#pragma once

#include <unordered_map>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Vector.h"
#include "engine/scene/Stage.h"

namespace engine {

class Action;
class Node;

// Steps the running actions of every node once per frame.
//
// Ownership: retains each action from addAction until it is done or removed;
// does not retain the targets (a node removes its actions when it dies).
class ActionManager : public NodeActions {
  public:
    // Starts `action` on `target` now; it first steps at the next update.
    void addAction(Action* action, Node* target, bool paused) override;
    void removeAction(Action* action) override;
    void removeActionByTag(int tag, const Node* target) override;
    void removeAllActionsFromTarget(const Node* target) override;
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const override;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const override;
    void pauseTarget(const Node* target) override;
    void resumeTarget(const Node* target) override;

    // Advances every action of every unpaused target by `dt` seconds.
    void update(float dt);

  private:
    struct Entry {
        Vector<Action*> actions;
        bool paused = false;
    };
    void finish(Action* action, const Node* target);

    std::unordered_map<const Node*, Entry> entries_;
    std::vector<const Node*> order_;  // targets in the order their first action came
};

}  // namespace engine
