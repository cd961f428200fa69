#include "engine/scene/Node.h"

#include <algorithm>

#include "engine/actions/ActionManager.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/scheduler/Scheduler.h"

namespace engine {

namespace {
Director* director() {
    return Director::getInstance();
}
}  // namespace

Node* Node::create() {
    return makeAutoreleased<Node>();
}

Node::Node() = default;

Node::~Node() {
    for (Node* child : children_)
        child->parent_ = nullptr;
    children_.clear();
    director()->getScheduler()->unscheduleAllForTarget(this);
    director()->getActionManager()->removeAllActionsFromTarget(this);
    director()->getEventDispatcher()->removeEventListenersForTarget(this);
}

bool Node::init() {
    return true;
}

// --- Hierarchy ---------------------------------------------------------------

void Node::addChild(Node* child, int z, int tag) {
    if (!child) {
        log("Node::addChild: null child");
        return;
    }
    if (child->parent_) {
        log("Node::addChild: the child already has a parent");
        return;
    }
    child->parent_ = this;
    child->localZOrder_ = z;
    child->tag_ = tag;
    child->arrival_ = nextArrival_++;
    children_.pushBack(child);
    childrenDirty_ = true;
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this)
        return;
    detachChild(child, cleanup);
}

void Node::detachChild(Node* child, bool cleanup) {
    child->retain();  // keep it alive through its exit handlers
    if (running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup)
        child->cleanup();
    child->parent_ = nullptr;
    children_.eraseObject(child);
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag))
        removeChild(child, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    while (!children_.empty())
        detachChild(children_.back(), cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_)
        parent_->removeChild(this, cleanup);
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : children_) {
        if (child->tag_ == tag)
            return child;
    }
    return nullptr;
}

void Node::reorderChild(Node* child, int z) {
    if (!child || child->parent_ != this)
        return;
    child->localZOrder_ = z;
    childrenDirty_ = true;
}

void Node::setLocalZOrder(int z) {
    if (parent_) {
        parent_->reorderChild(this, z);
    } else {
        localZOrder_ = z;
    }
}

void Node::sortChildren() {
    if (!childrenDirty_)
        return;
    std::stable_sort(children_.raw().begin(), children_.raw().end(), [](Node* a, Node* b) {
        return a->localZOrder_ != b->localZOrder_ ? a->localZOrder_ < b->localZOrder_
                                                  : a->arrival_ < b->arrival_;
    });
    childrenDirty_ = false;
}

// --- Geometry ------------------------------------------------------------------

void Node::setPosition(const Vec2& position) {
    position_ = position;
}

void Node::setAnchorPoint(const Vec2& anchor) {
    anchorPoint_ = anchor;
}

void Node::setContentSize(const Size& size) {
    contentSize_ = size;
}

Vec2 Node::getAnchorPointInPoints() const {
    return {anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height};
}

Rect Node::getBoundingBox() const {
    return nodeToParentTransform().apply(Rect(0, 0, contentSize_.width, contentSize_.height));
}

AffineTransform Node::nodeToParentTransform() const {
    Vec2 anchor = getAnchorPointInPoints();
    Vec2 origin = ignoreAnchorForPosition_ ? position_ + anchor : position_;
    AffineTransform scale = AffineTransform::scaling(scaleX_, scaleY_);
    AffineTransform local =
        rotation_ == 0 ? scale : AffineTransform::rotation(rotation_).concat(scale);
    local = local.concat(AffineTransform::translation(-anchor.x, -anchor.y));
    return AffineTransform::translation(origin.x, origin.y).concat(local);
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform transform = nodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_)
        transform = p->nodeToParentTransform().concat(transform);
    return transform;
}

AffineTransform Node::worldToNodeTransform() const {
    return nodeToWorldTransform().inverse();
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return worldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return nodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return convertToNodeSpace(touch->getLocation());
}

// --- Stage -------------------------------------------------------------------------

void Node::onEnter() {
    running_ = true;
    resume();
    Vector<Node*> children = children_;  // handlers may change the list
    for (Node* child : children) {
        if (child->parent_ == this)
            child->onEnter();
    }
}

void Node::onEnterTransitionDidFinish() {
    Vector<Node*> children = children_;
    for (Node* child : children) {
        if (child->parent_ == this)
            child->onEnterTransitionDidFinish();
    }
}

void Node::onExitTransitionDidStart() {
    Vector<Node*> children = children_;
    for (Node* child : children) {
        if (child->parent_ == this)
            child->onExitTransitionDidStart();
    }
}

void Node::onExit() {
    pause();
    running_ = false;
    Vector<Node*> children = children_;
    for (Node* child : children) {
        if (child->parent_ == this)
            child->onExit();
    }
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    Vector<Node*> children = children_;
    for (Node* child : children)
        child->cleanup();
}

// --- Actions -------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action)
        return nullptr;
    director()->getActionManager()->addAction(action, this, paused_);
    return action;
}

void Node::stopAllActions() {
    director()->getActionManager()->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    director()->getActionManager()->removeAction(action);
}

void Node::stopActionByTag(int tag) {
    director()->getActionManager()->removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return director()->getActionManager()->getActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const {
    return director()->getActionManager()->getNumberOfRunningActionsInTarget(this);
}

// --- Timers --------------------------------------------------------------------------

void Node::scheduleUpdate() {
    director()->getScheduler()->scheduleUpdate(
        this, [this](float dt) { update(dt); }, paused_);
}

void Node::unscheduleUpdate() {
    director()->getScheduler()->unscheduleUpdate(this);
}

void Node::update(float) {}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
    schedule(std::move(callback), interval, Scheduler::kRepeatForever, 0, key);
}

void Node::schedule(std::function<void(float)> callback, float interval, unsigned repeat,
                    float delay, const std::string& key) {
    director()->getScheduler()->schedule(std::move(callback), this, interval, repeat, delay,
                                         paused_, key);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    schedule(std::move(callback), 0, 0, delay, key);
}

void Node::unschedule(const std::string& key) {
    director()->getScheduler()->unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    return director()->getScheduler()->isScheduled(key, this);
}

void Node::unscheduleAllCallbacks() {
    director()->getScheduler()->unscheduleAllForTarget(this);
}

void Node::pause() {
    paused_ = true;
    director()->getScheduler()->pauseTarget(this);
    director()->getActionManager()->pauseTarget(this);
}

void Node::resume() {
    paused_ = false;
    director()->getScheduler()->resumeTarget(this);
    director()->getActionManager()->resumeTarget(this);
}

// --- Drawing -------------------------------------------------------------------------

void Node::visit(Renderer* renderer, const AffineTransform& parentTransform, uint8_t parentOpacity,
                 Color3B parentColor) {
    if (!visible_)
        return;
    displayedOpacity_ = static_cast<uint8_t>(opacity_ * parentOpacity / 255);
    displayedColor_ = {static_cast<uint8_t>(color_.r * parentColor.r / 255),
                       static_cast<uint8_t>(color_.g * parentColor.g / 255),
                       static_cast<uint8_t>(color_.b * parentColor.b / 255)};
    AffineTransform transform = parentTransform.concat(nodeToParentTransform());
    uint8_t childOpacity = cascadeOpacity_ ? displayedOpacity_ : 255;
    Color3B childColor = cascadeColor_ ? displayedColor_ : Color3B::WHITE;

    sortChildren();
    size_t i = 0;
    for (; i < children_.size() && children_[i]->localZOrder_ < 0; ++i) {
        children_[i]->visit(renderer, transform, childOpacity, childColor);
    }
    draw(renderer, transform);
    for (; i < children_.size(); ++i)
        children_[i]->visit(renderer, transform, childOpacity, childColor);
}

void Node::draw(Renderer*, const AffineTransform&) {}

void Node::visit(Renderer* renderer) {
    visit(renderer, AffineTransform::identity());
}

}  // namespace engine
