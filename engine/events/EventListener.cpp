/*
 * Creates and copies the concrete listeners. Each create hands out an autoreleased object, which
 * has to be registered with the dispatcher or retained to outlive the autorelease pool, and each
 * clone builds on create.
 */
#include "engine/events/EventListener.h"

namespace engine {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* listener = new EventListenerTouchOneByOne();
    listener->autorelease();
    return listener;
}

// Copying a std::function copies what it captured: values become separate, while captured pointers
// still lead to the same objects. Registration, node and claimed touches stay at their defaults,
// so the copy can be registered on its own.
EventListenerTouchOneByOne* EventListenerTouchOneByOne::clone() const {
    EventListenerTouchOneByOne* copy = create();
    copy->onTouchBegan = onTouchBegan;
    copy->onTouchMoved = onTouchMoved;
    copy->onTouchEnded = onTouchEnded;
    copy->onTouchCancelled = onTouchCancelled;
    copy->swallow_ = swallow_;
    copy->unclaimedOnly_ = unclaimedOnly_;
    copy->setEnabled(isEnabled());
    return copy;
}

EventListenerKeyboard* EventListenerKeyboard::create() {
    auto* listener = new EventListenerKeyboard();
    listener->autorelease();
    return listener;
}

EventListenerKeyboard* EventListenerKeyboard::clone() const {
    EventListenerKeyboard* copy = create();
    copy->onKeyPressed = onKeyPressed;
    copy->onKeyReleased = onKeyReleased;
    copy->setEnabled(isEnabled());
    return copy;
}

EventListenerAcceleration* EventListenerAcceleration::create(
    std::function<void(Acceleration*, Event*)> callback) {
    auto* listener = new EventListenerAcceleration();
    listener->onAcceleration = std::move(callback);
    listener->autorelease();
    return listener;
}

EventListenerAcceleration* EventListenerAcceleration::clone() const {
    EventListenerAcceleration* copy = create(onAcceleration);
    copy->setEnabled(isEnabled());
    return copy;
}

}  // namespace engine
