/*
 * Turns the moves of one or two fingers into an item's position, scale and rotation. A lone finger
 * passes its delta straight on. Once addTouch has taken a second finger, startPinch stores the
 * spread, angle, scale and rotation of that moment, and moveTouch works from those values, so
 * rounding errors do not pile up from move to move. removeTouch leaves the other finger dragging.
 */
#include "decoration/ItemGesture.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

using namespace engine;

namespace {

constexpr float kDegreesPerRadian = 57.29578f;
// Below this spread (design units) two fingers are as good as one point.
constexpr float kLeastSpread = 4;

// The direction from `from` to `to`, in degrees counter-clockwise (y up).
float angleOf(const Vec2& from, const Vec2& to) {
    return std::atan2(to.y - from.y, to.x - from.x) * kDegreesPerRadian;
}

}  // namespace

bool ItemGesture::addTouch(const Node* item, Touch* touch) {
    if (touches_.size() >= 2)
        return false;
    touches_.emplace_back(touch);
    if (touches_.size() == 2)
        startPinch(item);
    return true;
}

void ItemGesture::startPinch(const Node* item) {
    everPinched_ = true;
    Vec2 a = touches_[0]->getLocation(), b = touches_[1]->getLocation();
    pinchSpread_ = a.distance(b);
    pinchAngle_ = angleOf(a, b);
    pinchScale_ = item->getScale();
    pinchRotation_ = item->getRotation();
}

Touch* ItemGesture::otherThan(const Touch* touch) const {
    for (const auto& held : touches_)
        if (held.get() != touch)
            return held.get();
    return nullptr;
}

void ItemGesture::moveTouch(Node* item, Touch* touch) {
    // Measured from where the finger went down and never set back, so a finger that wanders off
    // and returns makes no tap.
    if (touch->getLocation().distance(touch->getStartLocation()) > kTapSlop)
        movedFar_ = true;
    Touch* other = touches_.size() == 2 ? otherThan(touch) : nullptr;
    if (!other) {
        item->setPosition(item->getPosition() + touch->getDelta());
        return;
    }
    // Each finger reports its own moves, so halves add up to the midpoint's move: one finger going
    // 10 right carries the item 5.
    item->setPosition(item->getPosition() + touch->getDelta() * 0.5f);
    Vec2 a = touches_[0]->getLocation(), b = touches_[1]->getLocation();
    float spread = a.distance(b);
    // A start spread near 0 would blow the quotient up. From spread 100 at scale 1, fingers 150
    // apart give 1.5.
    if (pinchSpread_ >= kLeastSpread && spread >= kLeastSpread)
        item->setScale(ItemPose::limitScale(pinchScale_ * spread / pinchSpread_));
    // Angles grow counter-clockwise, a node's rotation clockwise.
    item->setRotation(ItemPose::normalAngle(pinchRotation_ - (angleOf(a, b) - pinchAngle_)));
}

bool ItemGesture::removeTouch(Touch* touch) {
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                  [touch](const RefPtr<Touch>& held) { return held.get() == touch; }),
                   touches_.end());
    return touches_.empty();
}
