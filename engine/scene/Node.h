#pragma once

#include <functional>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Vector.h"
#include "engine/math/AffineTransform.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"

namespace engine {

class Action;
class Renderer;
class Touch;

// A node of the scene graph: a placed, scaled and rotated box that draws itself
// and its children.
//
// Ownership: a node retains its children and releases them when they are
// removed; its parent pointer is not retained. Actions run on a node are
// retained by the action manager until they finish or are stopped. Timers and
// event listeners never retain the node; the node removes them when it dies.
//
// Geometry: y points up, positions are in the parent's space, the anchor point
// is normalised over the content size (default (0, 0)), rotation is in degrees,
// positive clockwise. A node whose anchor is ignored for position (layers and
// scenes) is placed by its lower-left corner but still scales and rotates
// around its anchor.
//
// Stage: a node is "running" while it is part of the running scene. Off-stage
// nodes have their actions, timers and event listeners paused.
class Node : public Ref {
  public:
    static constexpr int kInvalidTag = -1;

    // A new autoreleased empty node.
    static Node* create();
    // Second-phase initialisation; subclasses call the base first.
    virtual bool init();

    // --- Hierarchy -------------------------------------------------------
    // Adds `child` (retained) at local z-order `z`; equal z keeps the order of arrival.
    virtual void addChild(Node* child, int z, int tag);
    void addChild(Node* child, int z) { addChild(child, z, child->getTag()); }
    void addChild(Node* child) { addChild(child, child->getLocalZOrder(), child->getTag()); }
    // Removes `child`; `cleanup` also stops its (and its subtree's) actions and timers.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    // The first child with `tag`, or null.
    Node* getChildByTag(int tag) const;
    const Vector<Node*>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    void reorderChild(Node* child, int z);
    // Children in drawing order (by z, then order of arrival).
    void sortChildren();

    // --- Geometry ---------------------------------------------------------
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchorPoint_; }
    Vec2 getAnchorPointInPoints() const;
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }
    void setScale(float scale) { setScaleX(scale), setScaleY(scale); }
    void setScale(float scaleX, float scaleY) { setScaleX(scaleX), setScaleY(scaleY); }
    // The x scale (scale x and y are expected to be equal when this is used).
    float getScale() const { return scaleX_; }
    virtual void setScaleX(float scale) { scaleX_ = scale; }
    virtual void setScaleY(float scale) { scaleY_ = scale; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    virtual void setRotation(float degrees) { rotation_ = degrees; }
    float getRotation() const { return rotation_; }
    void ignoreAnchorPointForPosition(bool ignore) { ignoreAnchorForPosition_ = ignore; }
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorForPosition_; }

    // The content rectangle in the parent's space.
    Rect getBoundingBox() const;
    Rect boundingBox() const { return getBoundingBox(); }
    // Maps local points to the parent's space.
    AffineTransform nodeToParentTransform() const;
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // Like convertToNodeSpace, relative to the anchor point.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    // convertToNodeSpace of the touch's location (defined with Touch, in the events module).
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;

    // --- Look ---------------------------------------------------------------
    virtual void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }
    // 0..255; applied to this node's drawing and, when cascading, to its children's.
    virtual void setOpacity(uint8_t opacity) { opacity_ = opacity; }
    uint8_t getOpacity() const { return opacity_; }
    virtual void setColor(const Color3B& color) { color_ = color; }
    const Color3B& getColor() const { return color_; }
    void setCascadeOpacityEnabled(bool enabled) { cascadeOpacity_ = enabled; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeColorEnabled(bool enabled) { cascadeColor_ = enabled; }
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    // Opacity and colour as drawn this frame, with the cascading parents' applied.
    uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
    const Color3B& getDisplayedColor() const { return displayedColor_; }

    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }
    // Local z-order among siblings; changing it re-sorts the parent's children.
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder_; }
    int getZOrder() const { return localZOrder_; }

    // --- Stage ------------------------------------------------------------
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops the actions and timers of this node and its subtree.
    virtual void cleanup();
    bool isRunning() const { return running_; }
    // True while paused: off stage, or by pause().
    bool isPaused() const { return paused_; }

    // --- Actions ------------------------------------------------------------
    // Runs `action` on this node (retained until done); returns it.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- Timers -------------------------------------------------------------
    // Calls update(dt) every frame.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);
    // Calls `callback` every `interval` seconds (0 = every frame), until unscheduled.
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    void schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    // Removes every timer and the update of this node (not its children's).
    void unscheduleAllCallbacks();
    // Pauses / resumes this node's actions, timers and listeners.
    void pause();
    void resume();

    // --- Drawing ------------------------------------------------------------
    // Draws this node and its children with `parentTransform` (parent space to
    // world), in z-order: negative z children, this node, the rest.
    virtual void visit(Renderer* renderer, const AffineTransform& parentTransform,
                       uint8_t parentOpacity = 255, Color3B parentColor = Color3B::WHITE);
    // Draws this node alone with `transform` (local to world). Empty for plain nodes.
    virtual void draw(Renderer* renderer, const AffineTransform& transform);
    // Draws this node and its children with its own transform only, as if its
    // parent were the world (used to draw a node into a canvas).
    void visit(Renderer* renderer);

    Node();

  protected:
    ~Node() override;

  private:
    void detachChild(Node* child, bool cleanup);

    Node* parent_ = nullptr;
    Vector<Node*> children_;
    bool childrenDirty_ = false;
    unsigned arrival_ = 0;      // order of arrival among siblings
    unsigned nextArrival_ = 0;  // counter for this node's children
    Vec2 position_;
    Vec2 anchorPoint_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    bool ignoreAnchorForPosition_ = false;
    bool visible_ = true;
    uint8_t opacity_ = 255;
    uint8_t displayedOpacity_ = 255;
    Color3B color_ = Color3B::WHITE;
    Color3B displayedColor_ = Color3B::WHITE;
    bool cascadeOpacity_ = false;
    bool cascadeColor_ = false;
    int tag_ = kInvalidTag;
    int localZOrder_ = 0;
    std::string name_;
    void* userData_ = nullptr;
    bool running_ = false;
    bool paused_ = true;
};

}  // namespace engine
