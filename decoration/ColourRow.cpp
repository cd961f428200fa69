/*
 * Shows a column of colour dots with a ring on the chosen one, and reports taps on them. A touch
 * is matched to a dot when it begins and again when it ends; a tap plays a sound and calls the
 * callback with the dot's index. The mark itself moves only through setChosen. Changes of picture
 * or choice go through fitDots, which sets the sizes and the ring together.
 */
#include "decoration/ColourRow.h"

#include <algorithm>
#include <cmath>

#include "core/SoundEffect.h"
#include "decoration/FrostingColours.h"
#include "engine/app/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"

using namespace engine;

namespace {

constexpr const char* kRingPicture = "decoration/colours/ring.png";
constexpr const char* kTapSound = "sound/pop_up.mp3";
constexpr float kDotSize = 56;  // the own look's icon is fitted to this

}  // namespace

ColourRow* ColourRow::create() {
    return makeAutoreleased<ColourRow>();
}

bool ColourRow::init() {
    if (!Node::init())
        return false;
    ring_ = Sprite::create(kRingPicture);
    addChild(ring_, 0);
    for (int i = 0; i < FrostingColours::kCount; ++i) {
        Sprite* dot = Sprite::create();
        // Each dot sits kSpacing below the one before, and its place in dots_ is its colour index.
        dot->setPosition(kFirstDot - Vec2(0, kSpacing * static_cast<float>(i)));
        addChild(dot, 1);
        dots_.push_back(dot);
    }
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* touch, Event*) {
        // Returning false leaves the touch to others; a hidden row must not swallow it.
        if (!isVisible())
            return false;
        pressed_ = dotAt(touch->getLocation());
        return pressed_ >= 0;
    };
    listener->onTouchEnded = [this](Touch* touch, Event*) {
        // Counts as a tap only when the finger lifts over the dot it pressed, so sliding off
        // cancels it.
        if (pressed_ >= 0 && dotAt(touch->getLocation()) == pressed_) {
            playEffect(kTapSound);
            if (tapped_)
                tapped_(pressed_);
        }
        pressed_ = -1;
    };
    listener->onTouchCancelled = [this](Touch*, Event*) { pressed_ = -1; };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                          this);
    fitDots();
    return true;
}

void ColourRow::showFor(const std::string& frosting) {
    if (frosting == frosting_)
        return;
    frosting_ = frosting;
    for (int i = 0; i < FrostingColours::kCount; ++i)
        dots_[static_cast<size_t>(i)]->setTexture(FrostingColours::dotPicture(i, frosting));
    // The new pictures may differ in size, so the scales are worked out again.
    fitDots();
}

void ColourRow::setChosen(int index) {
    // An index out of range is ignored, as fitDots uses chosen_ to index dots_ unchecked.
    if (index < 0 || index >= FrostingColours::kCount || index == chosen_)
        return;
    chosen_ = index;
    fitDots();
}

void ColourRow::fitDots() {
    for (size_t i = 0; i < dots_.size(); ++i) {
        const Size& size = dots_[i]->getContentSize();
        float longest = std::max(size.width, size.height);
        // Fits the longer side: a 112 x 80 picture gets scale 0.5 and shows as 56 x 40. An empty
        // picture keeps 1 rather than dividing by zero.
        float scale = longest > 0 ? kDotSize / longest : 1;
        dots_[i]->setScale(static_cast<int>(i) == chosen_ ? scale * kChosenScale : scale);
    }
    ring_->setPosition(dots_[static_cast<size_t>(chosen_)]->getPosition());
}

Vec2 ColourRow::dotCentre(int index) const {
    return convertToWorldSpace(dots_[static_cast<size_t>(index)]->getPosition());
}

// Tests a box of kTouchSize around each centre, whatever the picture's size. Where boxes overlap
// the lower index wins; -1 means no dot.
int ColourRow::dotAt(const Vec2& location) const {
    Vec2 point = convertToNodeSpace(location);
    for (int i = 0; i < FrostingColours::kCount; ++i) {
        Vec2 centre = dots_[static_cast<size_t>(i)]->getPosition();
        if (std::fabs(point.x - centre.x) <= kTouchSize.width / 2 &&
            std::fabs(point.y - centre.y) <= kTouchSize.height / 2)
            return i;
    }
    return -1;
}
