/*
 * Copies a node's position, scale and rotation out and back, and keeps scales and angles in range.
 */
#include "decoration/ItemPose.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

ItemPose ItemPose::of(const engine::Node* item) {
    return {item->getPosition(), item->getScale(), item->getRotation()};
}

void ItemPose::applyTo(engine::Node* item) const {
    item->setPosition(position);
    item->setScale(scale);
    item->setRotation(rotation);
}

float ItemPose::limitScale(float scale) {
    return std::clamp(scale, kMinScale, kMaxScale);
}

float ItemPose::normalAngle(float degrees) {
    // fmod keeps the sign: -30 stays -30 and becomes 330, while 390 gives 30.
    float angle = std::fmod(degrees, 360.f);
    return angle < 0 ? angle + 360 : angle;
}
