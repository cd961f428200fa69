/*
 * Answers a tap that nothing else claimed with a sound and a short particle effect at the finger.
 * init builds one touch listener, which onEnter hands to the dispatcher and onExit takes back, so
 * taps count only while the node is on the stage. A touch is accepted by where it begins and
 * judged by where it lifts.
 */
#include "ui/TapSparkle.h"


#include "core/SoundEffect.h"
#include "engine/app/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/scene/ParticleEmitter.h"

using namespace engine;

namespace {

constexpr const char* kParticleFile = "rain.plist";
// Tried after every listener of the scene graph and after the fixed ones before it.
constexpr int kListenerPriority = 1000;

}  // namespace

TapSparkle* TapSparkle::create() {
    return makeAutoreleased<TapSparkle>();
}

bool TapSparkle::init() {
    if (!Node::init())
        return false;
    listener_ = EventListenerTouchOneByOne::create();
    listener_->setUnclaimedOnly(true);
    listener_->onTouchBegan = [](Touch* touch, Event*) {
        Rect screen(Vec2(), Director::getInstance()->getVisibleSize());
        return screen.containsPoint(touch->getLocation());
    };
    listener_->onTouchEnded = [this](Touch* touch, Event*) {
        // Only the two ends are compared, so a finger that wanders off and comes back still taps:
        // a lift 20 units away passes, one 30 away does not.
        if (touch->getLocation().distance(touch->getStartLocation()) <= kTapSlop)
            sparkleAt(touch->getLocation());
    };
    return true;
}

void TapSparkle::onEnter() {
    Node::onEnter();
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(
        listener_.get(), kListenerPriority);
}

void TapSparkle::onExit() {
    Director::getInstance()->getEventDispatcher()->removeEventListener(listener_.get());
    Node::onExit();
}

void TapSparkle::sparkleAt(const Vec2& location) {
    playEffect(kSound);
    ParticleEmitter* sparkle = ParticleEmitter::create(kParticleFile);
    if (!sparkle)
        return;
    // The touch gives world points, but a child is placed in this node's own space.
    sparkle->setPosition(convertToNodeSpace(location));
    sparkle->setScale(kSparkleScale);
    sparkle->setAutoRemoveOnFinish(true);
    addChild(sparkle);
}
