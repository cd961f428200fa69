#pragma once

#include <functional>
#include <set>

#include "engine/base/Ref.h"
#include "engine/events/Event.h"

namespace engine {

class Node;
class Touch;

// Base of the listeners the event dispatcher calls. A listener registered for
// a node is called only while that node is on stage and not paused.
class EventListener : public Ref {
  public:
    Event::Type getType() const { return type_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    // The node this listener was registered for (null for fixed priority).
    Node* getAssociatedNode() const { return node_; }
    bool isRegistered() const { return registered_; }
    // A fresh copy with the same callbacks and flags, not registered.
    virtual EventListener* clone() const = 0;

  protected:
    explicit EventListener(Event::Type type) : type_(type) {}

  private:
    friend class EventDispatcher;
    Event::Type type_;
    bool enabled_ = true;
    bool registered_ = false;
    bool removed_ = false;
    Node* node_ = nullptr;
    int fixedPriority_ = 0;
};

// A listener that follows one touch at a time: began says whether it claims
// the touch; only a claimed touch's moved / ended / cancelled reach it.
class EventListenerTouchOneByOne : public EventListener {
  public:
    static EventListenerTouchOneByOne* create();

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    // A swallowing listener that claims a touch keeps it from later listeners.
    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    bool isSwallowTouches() const { return swallow_; }
    // A listener for touches that land on nothing: it is offered a touch only
    // when no listener of a node claimed it before (listeners of a fixed
    // priority, which watch touches, do not count; default false).
    void setUnclaimedOnly(bool unclaimedOnly) { unclaimedOnly_ = unclaimedOnly; }
    bool isUnclaimedOnly() const { return unclaimedOnly_; }
    EventListenerTouchOneByOne* clone() const override;

  private:
    friend class EventDispatcher;
    EventListenerTouchOneByOne() : EventListener(Event::Type::Touch) {}
    bool swallow_ = false;
    bool unclaimedOnly_ = false;
    std::set<int> claimed_;  // ids of the touches this listener claimed
};

class EventListenerKeyboard : public EventListener {
  public:
    static EventListenerKeyboard* create();
    std::function<void(int keyCode, Event*)> onKeyPressed;
    std::function<void(int keyCode, Event*)> onKeyReleased;
    EventListenerKeyboard* clone() const override;

  private:
    EventListenerKeyboard() : EventListener(Event::Type::Keyboard) {}
};

class EventListenerAcceleration : public EventListener {
  public:
    static EventListenerAcceleration* create(std::function<void(Acceleration*, Event*)> callback);
    std::function<void(Acceleration*, Event*)> onAcceleration;
    EventListenerAcceleration* clone() const override;

  private:
    EventListenerAcceleration() : EventListener(Event::Type::Acceleration) {}
};

}  // namespace engine
