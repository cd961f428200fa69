/*
 * Turns a finger's place along a groove into a value from 0 to 1 and keeps the knob at that value.
 * setValue maps a value to a knob position and follow maps a finger back to a value, both through
 * usableWidth, so the two must stay inverse to each other. Touches that begin, move or end go
 * through follow, which reports changes; an end or a cancel then goes to release.
 */
#include "ui/VolumeSlider.h"

#include <algorithm>

#include "engine/app/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {
constexpr float kEndMargin = 24;  // the knob's centre stops this far inside the groove's ends
constexpr float kTouchSlack = 24;  // a touch this far above or below the groove still counts
}  // namespace

VolumeSlider* VolumeSlider::create(float value, Changed changed, Released released) {
    auto* slider = new VolumeSlider();
    slider->value_ = std::clamp(value, 0.f, 1.f);
    slider->changed_ = std::move(changed);
    slider->released_ = std::move(released);
    slider->autorelease();
    return slider->init() ? slider : nullptr;
}

bool VolumeSlider::init() {
    if (!Node::init())
        return false;
    Sprite* groove = Sprite::create("grownups/slider_track.png");
    Size size = groove->getContentSize();
    setContentSize(size);
    setAnchorPoint({0.5f, 0.5f});
    groove->setPosition(size.width / 2, size.height / 2);
    addChild(groove);
    knob_ = Sprite::create("grownups/slider_knob.png");
    addChild(knob_, 1);
    // Places the knob from the content size, so both the size and knob_ must be set before this.
    setValue(value_);

    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* touch, Event*) { return onTouchBegan(touch); };
    listener->onTouchMoved = [this](Touch* touch, Event*) { follow(touch); };
    listener->onTouchEnded = [this](Touch* touch, Event*) {
        // The final position is reported before the release, so a client that saves on release has
        // the last value.
        follow(touch);
        release();
    };
    listener->onTouchCancelled = [this](Touch*, Event*) { release(); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                          this);
    return true;
}

// Moves the knob without calling changed_; only follow reports. On a groove 300 wide, 0.5 puts the
// knob at 24 + 0.5 * 252 = 150, the middle.
void VolumeSlider::setValue(float value) {
    value_ = std::clamp(value, 0.f, 1.f);
    Size size = getContentSize();
    knob_->setPosition(kEndMargin + value_ * usableWidth(), size.height / 2);
}

float VolumeSlider::usableWidth() const {
    // At least 1, because follow divides by it: a groove of 48 or narrower would otherwise give
    // zero or less.
    return std::max(getContentSize().width - 2 * kEndMargin, 1.f);
}

bool VolumeSlider::onTouchBegan(Touch* touch) {
    // A slider under a hidden parent is itself still marked visible, so the whole chain of parents
    // is checked.
    for (Node* node = this; node; node = node->getParent()) {
        if (!node->isVisible())
            return false;
    }
    Vec2 local = convertToNodeSpace(touch->getLocation());
    Size size = getContentSize();
    bool inside = local.x >= 0 && local.x <= size.width && local.y >= -kTouchSlack &&
                  local.y <= size.height + kTouchSlack;
    if (inside)
        follow(touch);
    return inside;
}

void VolumeSlider::release() {
    if (released_)
        released_();
}

void VolumeSlider::follow(Touch* touch) {
    Vec2 local = convertToNodeSpace(touch->getLocation());
    // On a groove 300 wide, a finger at x = 87 gives (87 - 24) / 252 = 0.25; beyond either margin
    // the value stays at 0 or 1.
    float value = std::clamp((local.x - kEndMargin) / usableWidth(), 0.f, 1.f);
    // A finger that moves only up and down, or on past an end, changes nothing and reports
    // nothing.
    if (value == value_)
        return;
    setValue(value);
    if (changed_)
        changed_(value_);
}
