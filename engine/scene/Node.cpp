/*
 * Keeps a tree of retained children and gives it transforms, stage events, actions, timers and
 * drawing. The geometry setters just store values; transforms are worked out from them on demand.
 * Enter and exit events pass from parent to children and switch running_ and paused_ on the way.
 * Actions and timers live in managers reached through the current Stage and are filed under the
 * node, so the destructor has to withdraw them there. Drawing starts in visit(), which combines
 * opacity and colour with the parent's, sorts the children if they are marked dirty and calls
 * draw() between the negative and the other z-orders.
 */
#include "engine/scene/Node.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/scene/Stage.h"
#include "engine/scheduler/Scheduler.h"

namespace engine {

namespace {
Stage& stage() {
    return Stage::current();
}
}  // namespace

Node* Node::create() {
    return makeAutoreleased<Node>();
}

Node::Node() = default;

Node::~Node() {
    // A child retained elsewhere outlives this node, so its raw back pointer is cleared before the
    // list lets go of it.
    for (Node* child : children_)
        child->parent_ = nullptr;
    children_.clear();
    // The update timer's lambda captures this pointer, so an entry left behind would call into a
    // destroyed node.
    stage().scheduler()->unscheduleAllForTarget(this);
    stage().actions()->removeAllActionsFromTarget(this);
    stage().listeners()->removeEventListenersForTarget(this);
}

bool Node::init() {
    return true;
}

// --- Hierarchy ---------------------------------------------------------------

void Node::addChild(Node* child, int z, int tag) {
    if (!child) {
        logWarning("Node::addChild: null child");
        return;
    }
    // A node has one parent at a time; to move it, remove it from the old parent first.
    if (child->parent_) {
        logWarning("Node::addChild: the child already has a parent");
        return;
    }
    child->parent_ = this;
    child->localZOrder_ = z;
    child->tag_ = tag;
    // The counter goes up with each accepted child, so one that is removed and added again sorts
    // after its siblings of equal z.
    child->arrival_ = nextArrival_++;
    children_.pushBack(child);
    childrenDirty_ = true;
    // A child joining a running parent has missed that parent's enter events, so both are sent
    // now, once it is linked in. Under a parent off stage it waits for the parent's onEnter().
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

// Shared by single and bulk removal. The exit events and cleanup run while the child is still
// linked, so its handlers can reach the parent; the link and the list's reference go last.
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

// Rereads the list on every turn, because exit handlers may change it. It calls detachChild()
// directly, so an override of removeChild() is not run here.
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
    // The list itself is reordered at the next sortChildren(). arrival_ is kept: if a, b, c share
    // z 0 and a goes to z 1 and back, the order is a, b, c again.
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

// Reads right to left: move the anchor to the origin, scale, rotate, then move to the origin point
// in the parent. With position (100, 50), size 40 x 20, anchor (0.5, 0.5) and scale 2, local (0,
// 0) goes to (-20, -10), (-40, -20) and finally (60, 30). With the anchor ignored, the origin
// point is (120, 60), so at scale 1 the lower-left corner lands exactly on (100, 50).
AffineTransform Node::nodeToParentTransform() const {
    Vec2 anchor = getAnchorPointInPoints();
    Vec2 origin = ignoreAnchorForPosition_ ? position_ + anchor : position_;
    AffineTransform scale = AffineTransform::scaling(scaleX_, scaleY_);
    AffineTransform local =
        rotation_ == 0 ? scale : AffineTransform::rotation(rotation_).concat(scale);
    local = local.concat(AffineTransform::translation(-anchor.x, -anchor.y));
    return AffineTransform::translation(origin.x, origin.y).concat(local);
}

// Each parent is put on the left, so it applies after the transforms below it. Nothing is cached:
// the cost grows with the depth of the node.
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

// The point is already in local units, before this node's scale, so the unscaled anchor offset is
// the right one to subtract.
Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

// --- Stage -------------------------------------------------------------------------

void Node::onEnter() {
    // Set before the children enter: a child added by one of their handlers is entered by
    // addChild() and, being absent from the copy below, is not entered twice.
    running_ = true;
    resume();
    Vector<Node*> children = children_;  // handlers may change the list
    for (Node* child : children) {
        // Skips a child that an earlier handler took away from this node.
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
    // Cleared before the children exit, so a child added by one of their handlers is not entered.
    running_ = false;
    Vector<Node*> children = children_;
    for (Node* child : children) {
        if (child->parent_ == this)
            child->onExit();
    }
}

// Does not depend on being on stage. The per-frame update goes too, so a node that is to be used
// again has to schedule it anew.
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
    // Passing paused_ makes an action started off stage wait until onEnter() calls resume().
    stage().actions()->addAction(action, this, paused_);
    return action;
}

void Node::stopAllActions() {
    stage().actions()->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    stage().actions()->removeAction(action);
}

void Node::stopActionByTag(int tag) {
    stage().actions()->removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return stage().actions()->getActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const {
    return stage().actions()->getNumberOfRunningActionsInTarget(this);
}

// --- Timers --------------------------------------------------------------------------

void Node::scheduleUpdate() {
    stage().scheduler()->scheduleUpdate(
        this, [this](float dt) { update(dt); }, paused_);
}

void Node::unscheduleUpdate() {
    stage().scheduler()->unscheduleUpdate(this);
}

void Node::update(float) {}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
    schedule(std::move(callback), interval, Scheduler::kRepeatForever, 0, key);
}

void Node::schedule(std::function<void(float)> callback, float interval, unsigned repeat,
                    float delay, const std::string& key) {
    stage().scheduler()->schedule(std::move(callback), this, interval, repeat, delay, paused_, key);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    // With interval and repeat both 0, the delay alone decides when the single call comes.
    schedule(std::move(callback), 0, 0, delay, key);
}

void Node::unschedule(const std::string& key) {
    stage().scheduler()->unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    return stage().scheduler()->isScheduled(key, this);
}

void Node::unscheduleAllCallbacks() {
    stage().scheduler()->unscheduleAllForTarget(this);
}

void Node::pause() {
    // Kept in step with the managers, because later runAction() and schedule calls pass it on as
    // their starting state. onEnter() resumes the node, so a pause made off stage does not last
    // past it.
    paused_ = true;
    stage().scheduler()->pauseTarget(this);
    stage().actions()->pauseTarget(this);
}

void Node::resume() {
    paused_ = false;
    stage().scheduler()->resumeTarget(this);
    stage().actions()->resumeTarget(this);
}

// --- Drawing -------------------------------------------------------------------------

void Node::visit(Renderer* renderer, const AffineTransform& parentTransform, uint8_t parentOpacity,
                 Color3B parentColor) {
    // Hides the whole subtree; the displayed opacity and colour keep their values from the last
    // visit.
    if (!visible_)
        return;
    // The product is computed as int, then scaled back and truncated: 128 under a parent's 128
    // gives 16384 / 255 = 64, while 255 leaves the other factor unchanged.
    displayedOpacity_ = static_cast<uint8_t>(opacity_ * parentOpacity / 255);
    displayedColor_ = {static_cast<uint8_t>(color_.r * parentColor.r / 255),
                       static_cast<uint8_t>(color_.g * parentColor.g / 255),
                       static_cast<uint8_t>(color_.b * parentColor.b / 255)};
    AffineTransform transform = parentTransform.concat(nodeToParentTransform());
    // Without cascading the children start again from full opacity and white, which also cuts them
    // off from values inherited from further up.
    uint8_t childOpacity = cascadeOpacity_ ? displayedOpacity_ : 255;
    Color3B childColor = cascadeColor_ ? displayedColor_ : Color3B::WHITE;

    sortChildren();
    size_t i = 0;
    // Relies on the sort above, which puts negative z first. The index carries over, so the second
    // loop goes on with the first child at z 0 or higher.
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
