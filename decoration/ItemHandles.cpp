/*
 * Shows three buttons next to one item and turns a press into a new pose for it. showFor sets the
 * item, and follow places the buttons from the item's box on the screen. A press reads the pose,
 * lets pressed work out the next one, applies it and then calls changed_ with the old pose. A
 * listener registered from onEnter to onExit hides the buttons when a touch lands elsewhere.
 */
#include "decoration/ItemHandles.h"

#include <algorithm>

#include "core/SoundEffect.h"
#include "engine/app/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"

using namespace engine;

namespace {

constexpr const char* kPictures[] = {"start/btn_smaller.png", "start/btn_turn.png",
                                     "start/btn_bigger.png"};
constexpr float kButtonSize = 96;
// Tried before every listener of the scene graph; it only looks, never claims.
constexpr int kAwayListenerPriority = -10;
// The handles stay this far inside the design area.
constexpr float kEdge = 50;
constexpr Size kDesignArea{640, 960};

// The rectangle `node` covers on the screen (the box around its turned corners).
Rect worldBox(const Node* node) {
    const Size& size = node->getContentSize();
    Vec2 corners[] = {{0, 0}, {size.width, 0}, {0, size.height}, {size.width, size.height}};
    // Starts from a real corner: starting from 0 would stretch the box to the screen's origin.
    Vec2 low = node->convertToWorldSpace(corners[0]), high = low;
    for (const Vec2& corner : corners) {
        Vec2 p = node->convertToWorldSpace(corner);
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    return Rect(low.x, low.y, high.x - low.x, high.y - low.y);
}

}  // namespace

ItemHandles* ItemHandles::create() {
    return makeAutoreleased<ItemHandles>();
}

bool ItemHandles::init() {
    if (!Node::init())
        return false;
    for (size_t i = 0; i < buttons_.size(); ++i) {
        Button* button = Button::create(kPictures[i], "", "");
        button->setFallbackSize({kButtonSize, kButtonSize});
        // The index ties kPictures, buttons_ and the values of Handle together, so all three must
        // keep one order.
        auto handle = static_cast<Handle>(i);
        button->setTouchCallback([this, handle](Ref*, TouchEventType type) {
            if (type == TouchEventType::Ended)
                press(handle);
        });
        addChild(button);
        buttons_[i] = button;
    }
    awayListener_ = EventListenerTouchOneByOne::create();
    awayListener_->onTouchBegan = [this](Touch* touch, Event*) {
        if (item_ && !isOnHandlesOrItem(touch->getLocation()))
            hide();
        // Refusing the touch lets it go on to the other listeners, so the touch that hides the
        // handles can still pick up an item.
        return false;
    };
    // Needs the buttons made above, since showFor switches each of them off.
    hide();
    return true;
}

void ItemHandles::onEnter() {
    Node::onEnter();
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(
        awayListener_.get(), kAwayListenerPriority);
}

void ItemHandles::onExit() {
    Director::getInstance()->getEventDispatcher()->removeEventListener(awayListener_.get());
    // Also lets go of the retained item.
    hide();
    Node::onExit();
}

void ItemHandles::showFor(Node* item) {
    item_ = item;
    setVisible(item != nullptr);
    for (Button* button : buttons_)
        button->setTouchEnabled(item != nullptr);
    follow();
}

void ItemHandles::hide() {
    showFor(nullptr);
}

void ItemHandles::follow() {
    if (!item_ || !getParent())
        return;
    Rect box = worldBox(item_.get());
    Vec2 low = getParent()->convertToNodeSpace({box.getMinX(), box.getMinY()});
    Vec2 high = getParent()->convertToNodeSpace({box.getMaxX(), box.getMaxY()});
    // Keeps the outer buttons inside too: x stays within 160 to 480, so an item centred at 40 gets
    // buttons at 50, 160 and 270.
    float x = std::clamp((low.x + high.x) / 2, kEdge + kSpacing, kDesignArea.width - kEdge - kSpacing);
    float y = high.y + kGap;
    // An item from 700 to 880 would put the buttons at 930, past the limit of 910, so they go to
    // 650.
    if (y > kDesignArea.height - kEdge)  // no room above: below it
        y = std::max(low.y - kGap, kEdge);
    for (size_t i = 0; i < buttons_.size(); ++i)
        buttons_[i]->setPosition(x + kSpacing * (static_cast<float>(i) - 1), y);
}

// Changes only its own copy of the pose. Bigger at scale 2.2 gives 2.75, limited to 2.5; Turn at
// 340 degrees gives 10.
ItemPose ItemHandles::pressed(Handle handle, ItemPose pose) {
    switch (handle) {
    case Handle::Smaller:
        pose.scale = ItemPose::limitScale(pose.scale / kGrowFactor);
        break;
    case Handle::Bigger:
        pose.scale = ItemPose::limitScale(pose.scale * kGrowFactor);
        break;
    case Handle::Turn:
        pose.rotation = ItemPose::normalAngle(pose.rotation + kTurnStep);
        break;
    }
    return pose;
}

void ItemHandles::press(Handle handle) {
    if (!item_)
        return;
    playEffect(kPressSound);
    ItemPose before = ItemPose::of(item_.get());
    ItemPose after = pressed(handle, before);
    if (after == before)  // at a size limit already
        return;
    after.applyTo(item_.get());
    follow();
    // Called last, because the receiver may compare the item's new pose with `before`.
    if (changed_)
        changed_(item_.get(), before);
}

// Tests in each node's own space, so turned and scaled nodes are hit correctly. item_ must be set,
// which the listener checks first.
bool ItemHandles::isOnHandlesOrItem(const Vec2& location) const {
    for (const Button* button : buttons_) {
        Vec2 local = button->convertToNodeSpace(location);
        const Size& size = button->getContentSize();
        if (Rect(0, 0, size.width, size.height).containsPoint(local))
            return true;
    }
    Vec2 local = item_->convertToNodeSpace(location);
    const Size& size = item_->getContentSize();
    return Rect(0, 0, size.width, size.height).containsPoint(local);
}
