#include "ui/IdleHelp.h"

#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/app/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "ui/Dialog.h"
#include "platform/ParentalGate.h"

using namespace engine;

namespace {

constexpr int kBounceTag = 231;  // the bounce action, so that two never stack

EventDispatcher* dispatcher() {
    return Director::getInstance()->getEventDispatcher();
}

// Whether `node` or a node below it is an open question or the gate.
bool holdsQuestion(Node* node) {
    if (dynamic_cast<Dialog*>(node) || dynamic_cast<ParentalGate*>(node))
        return node->isVisible();
    for (Node* child : node->getChildren())
        if (holdsQuestion(child))
            return true;
    return false;
}

}  // namespace

IdleHelp* IdleHelp::attach(Node* screen, Help help) {
    if (!screen)
        return nullptr;
    IdleHelp* idle = makeAutoreleased<IdleHelp>();
    if (!idle)
        return nullptr;
    idle->help_ = std::move(help);
    screen->addChild(idle, 0, kTag);
    return idle;
}

bool IdleHelp::init() {
    if (!Node::init())
        return false;
    // Sees every touch first and keeps none from the screen: it only counts fingers.
    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(false);
    listener_->onTouchBegan = [this](Touch*, Event*) {
        ++fingers_;
        stillFor_ = 0;
        return true;
    };
    auto lifted = [this](Touch*, Event*) {
        fingers_ = fingers_ > 0 ? fingers_ - 1 : 0;
        stillFor_ = 0;
    };
    listener_->onTouchEnded = lifted;
    listener_->onTouchCancelled = lifted;
    schedule([this](float dt) { tick(dt); }, 0, "idleHelp");
    return true;
}

void IdleHelp::onEnter() {
    Node::onEnter();
    fingers_ = 0;
    stillFor_ = 0;
    dispatcher()->addEventListenerWithFixedPriority(listener_.get(), -100);
}

void IdleHelp::onExit() {
    dispatcher()->removeEventListener(listener_.get());
    Node::onExit();
}

void IdleHelp::tick(float dt) {
    if (fingers_ > 0 || helped_ >= kMaxTimes)
        return;
    stillFor_ += dt;
    if (stillFor_ < kIdleSeconds)
        return;
    if (questionOpen()) {
        stillFor_ = 0;  // the question speaks for itself; help waits until after it
        return;
    }
    ++helped_;
    // The next help comes after kRepeatSeconds more without a touch.
    stillFor_ = kIdleSeconds - kRepeatSeconds;
    if (help_)
        help_();
}

bool IdleHelp::questionOpen() const {
    Scene* scene = Director::getInstance()->getRunningScene();
    return scene && holdsQuestion(scene);
}

void IdleHelp::bounce(Node* node) {
    if (!node || node->getActionByTag(kBounceTag))
        return;
    Action* jump = JumpBy::create(0.8f, {0, 0}, 24, 2);
    jump->setTag(kBounceTag);
    node->runAction(jump);
}
