/*
 * Turns raw touches, keys and accelerometer samples into callbacks on registered listeners. Each
 * dispatch takes a snapshot from orderedListeners, retains those listeners while it runs, and asks
 * isCallable just before each call, since an earlier callback may have removed, disabled or paused
 * something. While dispatching_ is above zero, removal only marks a listener; sweep drops the
 * marked ones once the outermost dispatch is done. A touch stays in touches_ from began until it
 * ends, and a listener's claimed_ set decides which later phases reach it.
 */
#include "engine/events/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/platform/Device.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {

// Numbers every node of the tree in drawing order.
void numberInDrawOrder(Node* node, std::unordered_map<const Node*, int>& order, int& next) {
    // Sorting must come first, because the loop below stops at the first child whose z-order is
    // not negative. Negative children are numbered before their parent, the rest after it: leaf
    // children at -1, 0 and 2 get 0, 2 and 3, and the parent gets 1, if `next` starts at 0.
    node->sortChildren();
    const auto& children = node->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
        numberInDrawOrder(children[i], order, next);
    }
    order[node] = next++;
    for (; i < children.size(); ++i)
        numberInDrawOrder(children[i], order, next);
}

}  // namespace

// --- 1. Registration ---------------------------------------------------------------------

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node || listener->registered_)
        return;
    listener->node_ = node;
    listener->fixedPriority_ = 0;
    listener->registered_ = true;
    listener->removed_ = false;
    listeners_.pushBack(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    // Zero is refused because orderedListeners places fixed priorities by their sign: below zero
    // ahead of the scene graph, the others behind it.
    if (!listener || listener->registered_ || priority == 0)
        return;
    listener->node_ = nullptr;
    listener->fixedPriority_ = priority;
    listener->registered_ = true;
    listener->removed_ = false;
    listeners_.pushBack(listener);
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->registered_)
        return;
    // Takes effect at once, even in mid-dispatch: isCallable and hasEventListener answer false
    // from here on, while the entry itself stays in listeners_ until sweep.
    listener->registered_ = false;
    listener->removed_ = true;
    if (auto* touch = dynamic_cast<EventListenerTouchOneByOne*>(listener))
        touch->claimed_.clear();
    if (!dispatching_)
        sweep();
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    for (EventListener* listener : listeners_) {
        if (listener->node_ == node) {
            listener->registered_ = false;
            listener->removed_ = true;
            // Nodes are not retained, so the pointer is dropped here in case the node is being
            // destroyed.
            listener->node_ = nullptr;
        }
    }
    if (recursive) {
        for (Node* child : node->getChildren())
            removeEventListenersForTarget(child, true);
    }
    if (!dispatching_)
        sweep();
}

void EventDispatcher::removeAllEventListeners() {
    for (EventListener* listener : listeners_) {
        listener->registered_ = false;
        listener->removed_ = true;
        listener->node_ = nullptr;
    }
    // Touches in progress are dropped without a cancelled callback; later moves and ends for their
    // ids find no entry and return early.
    touches_.clear();
    if (!dispatching_)
        sweep();
}

bool EventDispatcher::hasEventListener(const EventListener* listener) const {
    return listener && listener->registered_;
}

void EventDispatcher::sweep() {
    // Collected first, because eraseObject changes listeners_ and would invalidate a loop running
    // over it.
    std::vector<EventListener*> dead;
    for (EventListener* listener : listeners_) {
        if (listener->removed_)
            dead.push_back(listener);
    }
    for (EventListener* listener : dead) {
        // Written before eraseObject, whose release may destroy the listener.
        listener->removed_ = false;
        listeners_.eraseObject(listener);
    }
}

std::vector<EventListener*> EventDispatcher::orderedListeners(Event::Type type) const {
    std::unordered_map<const Node*, int> drawOrder;
    int next = 0;
    if (runningScene_)
        numberInDrawOrder(runningScene_, drawOrder, next);

    std::vector<EventListener*> before, graph, after;
    for (EventListener* listener : listeners_) {
        if (listener->type_ != type || listener->removed_)
            continue;
        if (listener->node_) {
            // Nodes outside the running scene have no number, so their listeners are left out;
            // without a running scene only fixed-priority listeners remain. The check also ensures
            // that the lookups in the sort below find an existing entry.
            if (drawOrder.count(listener->node_))
                graph.push_back(listener);
        } else {
            (listener->fixedPriority_ < 0 ? before : after).push_back(listener);
        }
    }
    auto byPriority = [](EventListener* a, EventListener* b) {
        return a->fixedPriority_ < b->fixedPriority_;
    };
    // Stable sorts keep the order of registration among equal priorities and among listeners of
    // the same node. With priorities 5, -1 and -3 plus some node listeners, the result is -3, -1,
    // the nodes from highest number to lowest, then 5.
    std::stable_sort(before.begin(), before.end(), byPriority);
    std::stable_sort(after.begin(), after.end(), byPriority);
    std::stable_sort(graph.begin(), graph.end(), [&](EventListener* a, EventListener* b) {
        return drawOrder[a->node_] > drawOrder[b->node_];
    });
    before.insert(before.end(), graph.begin(), graph.end());
    before.insert(before.end(), after.begin(), after.end());
    return before;
}

bool EventDispatcher::isCallable(const EventListener* listener) const {
    if (listener->removed_ || !listener->registered_ || !listener->isEnabled())
        return false;
    const Node* node = listener->node_;
    return !node || (node->isRunning() && !node->isPaused());
}

// --- 2. Touches ------------------------------------------------------------------------------

void EventDispatcher::dispatchTouchBegan(int id, const Vec2& location) {
    // If the id is still in use, the old touch is cancelled where it last was, which ends its
    // claims before the new touch takes over the id.
    if (touches_.count(id))
        dispatchTouchCancelled(id, touches_[id]->getLocation());
    RefPtr<Touch> touch = Touch::create(id, location);
    touches_[id] = touch;

    // A counter rather than a flag, because a callback may start another dispatch, for example
    // through cancelAllTouches; only the outermost one gets back to zero and sweeps.
    ++dispatching_;
    Vector<EventListener*> keep;  // listeners stay alive through their callbacks
    for (EventListener* listener : orderedListeners(Event::Type::Touch))
        keep.pushBack(listener);
    bool claimedBefore = false;
    for (EventListener* base : keep) {
        auto* listener = static_cast<EventListenerTouchOneByOne*>(base);
        if (!isCallable(listener) || !listener->onTouchBegan)
            continue;
        if (listener->unclaimedOnly_ && claimedBefore)
            continue;
        EventTouch event(TouchPhase::Began);
        event.setCurrentTarget(listener->node_);
        bool claimed = listener->onTouchBegan(touch.get(), &event);
        // Fixed-priority listeners watch touches; nodes stand for what lies under the finger.
        claimedBefore = claimedBefore || (claimed && listener->node_);
        // The callback may have removed its own listener, in which case no claim is recorded.
        if (claimed && listener->registered_)
            listener->claimed_.insert(id);
        // A swallowing listener ends the round only if it claimed this touch, while
        // stopPropagation ends it in any case. Listeners further on are not asked and so gain no
        // claim.
        if ((claimed && listener->swallow_) || event.isStopped())
            break;
    }
    --dispatching_;
    if (!dispatching_)
        sweep();
}

void EventDispatcher::dispatchTouchMoved(int id, const Vec2& location) {
    auto it = touches_.find(id);
    if (it == touches_.end())
        return;
    RefPtr<Touch> touch = it->second;
    // Recorded once, before the callbacks, so that they all read the same delta: a move from (10,
    // 10) to (13, 14) gives (3, 4).
    touch->moveTo(location);

    ++dispatching_;
    Vector<EventListener*> keep;
    for (EventListener* listener : orderedListeners(Event::Type::Touch))
        keep.pushBack(listener);
    for (EventListener* base : keep) {
        auto* listener = static_cast<EventListenerTouchOneByOne*>(base);
        if (!listener->claimed_.count(id) || !isCallable(listener))
            continue;
        EventTouch event(TouchPhase::Moved);
        event.setCurrentTarget(listener->node_);
        if (listener->onTouchMoved)
            listener->onTouchMoved(touch.get(), &event);
        if (listener->swallow_ || event.isStopped())
            break;
    }
    --dispatching_;
    if (!dispatching_)
        sweep();
}

void EventDispatcher::dispatchTouchEnded(int id, const Vec2& location) {
    dispatchTouchEnd(id, location, TouchPhase::Ended);
}

void EventDispatcher::dispatchTouchCancelled(int id, const Vec2& location) {
    dispatchTouchEnd(id, location, TouchPhase::Cancelled);
}

void EventDispatcher::dispatchTouchEnd(int id, const Vec2& location, TouchPhase phase) {
    auto it = touches_.find(id);
    if (it == touches_.end())
        return;
    RefPtr<Touch> touch = it->second;
    // The entry goes before the callbacks run, so a second end for this id, sent from inside one
    // of them, returns early. The local RefPtr keeps the touch alive until this method returns.
    touches_.erase(it);
    touch->moveTo(location);

    ++dispatching_;
    Vector<EventListener*> keep;
    for (EventListener* listener : orderedListeners(Event::Type::Touch))
        keep.pushBack(listener);
    for (EventListener* base : keep) {
        auto* listener = static_cast<EventListenerTouchOneByOne*>(base);
        // The erase both tests and ends the claim. As it stands first in the condition, a disabled
        // or paused listener loses its claim too, without a callback.
        if (!listener->claimed_.erase(id) || !isCallable(listener))
            continue;
        EventTouch event(phase);
        event.setCurrentTarget(listener->node_);
        auto& callback =
            phase == TouchPhase::Ended ? listener->onTouchEnded : listener->onTouchCancelled;
        if (callback)
            callback(touch.get(), &event);
        if (listener->swallow_ || event.isStopped())
            break;
    }
    // Claims of listeners that were not called (off stage) end with the touch.
    for (EventListener* base : listeners_) {
        if (base->type_ == Event::Type::Touch)
            static_cast<EventListenerTouchOneByOne*>(base)->claimed_.erase(id);
    }
    --dispatching_;
    if (!dispatching_)
        sweep();
}

void EventDispatcher::cancelAllTouches() {
    // Works from a copy, since each cancel erases its entry from touches_. An id that a callback
    // has ended in the meantime is ignored by dispatchTouchEnd.
    std::vector<std::pair<int, Vec2>> active;
    for (const auto& [id, touch] : touches_)
        active.emplace_back(id, touch->getLocation());
    for (const auto& [id, location] : active)
        dispatchTouchCancelled(id, location);
}

// --- 3. Keys and accelerometer -------------------------------------------------------------

void EventDispatcher::dispatchKey(int keyCode, bool pressed) {
    ++dispatching_;
    Vector<EventListener*> keep;
    for (EventListener* listener : orderedListeners(Event::Type::Keyboard))
        keep.pushBack(listener);
    // One event serves all listeners here; its stopped flag cannot carry over to the next one, as
    // the loop breaks once it is set.
    EventKeyboard event(keyCode, pressed);
    for (EventListener* base : keep) {
        auto* listener = static_cast<EventListenerKeyboard*>(base);
        if (!isCallable(listener))
            continue;
        event.setCurrentTarget(listener->node_);
        auto& callback = pressed ? listener->onKeyPressed : listener->onKeyReleased;
        if (callback)
            callback(keyCode, &event);
        if (event.isStopped())
            break;
    }
    --dispatching_;
    if (!dispatching_)
        sweep();
}

void EventDispatcher::dispatchAcceleration(const Acceleration& sample) {
    if (!Device::isAccelerometerEnabled())
        return;
    ++dispatching_;
    Vector<EventListener*> keep;
    for (EventListener* listener : orderedListeners(Event::Type::Acceleration))
        keep.pushBack(listener);
    EventAcceleration event(sample);
    for (EventListener* base : keep) {
        auto* listener = static_cast<EventListenerAcceleration*>(base);
        if (!isCallable(listener))
            continue;
        event.setCurrentTarget(listener->node_);
        // The callback gets a writable pointer, so each listener receives its own copy and changes
        // made by one do not reach the next.
        Acceleration copy = sample;
        if (listener->onAcceleration)
            listener->onAcceleration(&copy, &event);
        if (event.isStopped())
            break;
    }
    --dispatching_;
    if (!dispatching_)
        sweep();
}

}  // namespace engine
