#include "engine/events/Touch.h"

#include "engine/scene/Node.h"

namespace engine {

Touch* Touch::create(int id, const Vec2& location) {
    auto* touch = new Touch(id, location);
    touch->autorelease();
    return touch;
}

}  // namespace engine

namespace engine {

// A node member defined here: touches belong to the events module, which sits
// above scene, so scene's own sources cannot know them.
Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return convertToNodeSpace(touch->getLocation());
}

}  // namespace engine
