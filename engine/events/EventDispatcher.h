#pragma once

#include <map>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/Vector.h"
#include "engine/events/Event.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/scene/Stage.h"

namespace engine {

class Node;

// Delivers touches, keys and accelerometer samples to listeners.
//
// Contents
//   1. Registration: scene-graph listeners (tried top-most node first) and
//      fixed-priority listeners (negative before the scene graph, positive after).
//   2. Touches: one touch at a time per listener, claims and swallowing.
//   3. Keys and accelerometer samples.
//
// Ownership: retains registered listeners; does not retain their nodes (a node
// removes its listeners when it dies). A listener is registered at most once.
class EventDispatcher : public NodeListeners {
  public:
    // --- 1. Registration -------------------------------------------------------------
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    void removeEventListener(EventListener* listener);
    // Removes every listener registered for `node` (and, if `recursive`, its subtree's).
    void removeEventListenersForTarget(Node* node, bool recursive = false) override;
    void removeAllEventListeners();
    bool hasEventListener(const EventListener* listener) const;
    size_t getListenerCount() const { return listeners_.size(); }
    // The scene whose nodes' listeners take part (the director sets the running
    // scene at every scene change; not retained).
    void setRunningScene(Node* scene) { runningScene_ = scene; }

    // --- 2. Touches (locations in world points) ----------------------------------------
    void dispatchTouchBegan(int id, const Vec2& location);
    void dispatchTouchMoved(int id, const Vec2& location);
    void dispatchTouchEnded(int id, const Vec2& location);
    void dispatchTouchCancelled(int id, const Vec2& location);
    // Cancels every touch in progress (the game went to the background).
    void cancelAllTouches();
    size_t getActiveTouchCount() const { return touches_.size(); }
    // The touch in progress with `id`, or null.
    Touch* getActiveTouch(int id) const {
        auto it = touches_.find(id);
        return it == touches_.end() ? nullptr : it->second.get();
    }

    // --- 3. Keys and accelerometer ---------------------------------------------------------
    void dispatchKey(int keyCode, bool pressed);
    // Delivered only while the device's accelerometer is switched on.
    void dispatchAcceleration(const Acceleration& sample);

  private:
    // Registered listeners of `type` in the order they are tried.
    std::vector<EventListener*> orderedListeners(Event::Type type) const;
    bool isCallable(const EventListener* listener) const;
    void dispatchTouchEnd(int id, const Vec2& location, TouchPhase phase);
    void sweep();

    Vector<EventListener*> listeners_;  // in order of registration
    std::map<int, RefPtr<Touch>> touches_;
    int dispatching_ = 0;
    Node* runningScene_ = nullptr;
};

}  // namespace engine
