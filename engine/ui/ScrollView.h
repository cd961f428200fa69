#pragma once

#include "engine/base/RefPtr.h"
#include "engine/base/Vector.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/scene/Node.h"
#include "engine/ui/ScrollViewDelegate.h"

namespace engine {

namespace detail {
class ContentOffsetTo;
}

// A window of `viewSize` onto a larger container that the player drags.
//
// Geometry: the view is placed by its lower-left corner (anchor (0, 0)); its
// content size is the view size. The content offset is the position of the
// container's lower-left corner relative to the view's, y up: (0, 0) shows the
// container's lower-left corner at the view's, and the offset runs from
// minContainerOffset() = viewSize - container size (times the zoom scale) up to
// maxContainerOffset() = (0, 0). Content smaller than the view rests at the
// view's top-left.
//
// Touches: a touch that begins inside the view (and inside every clipping
// scroll view above it) while the view and its parents are visible is tracked.
// One tracked finger drags the content once it has moved kDragThresholdInches
// (window pixels ÷ Device::getDPI()) in any direction; the content then follows
// the movement along the scroll direction only. A second finger instead pinches the zoom
// scale (when the minimum and maximum scales differ). After a drag the content
// decelerates: a step scheduled on the view under kDecelerateKey each frame, so
// unscheduling everything of the view stops it. With bouncing on, content
// dragged past its bounds slides back over kBounceDuration; with it off the
// offset stays within the bounds. Claimed touches are swallowed.
//
// Drawing: the children are clipped to the view rectangle (GL scissor,
// intersected with any clip around the view) unless clipping is switched off.
//
// Subclasses may override the four touch handlers and call the base's.
// Ownership: the view retains its container as a child and the touches it
// tracks; the delegate is not retained and must outlive the view.
class ScrollView : public Node {
  public:
    enum class Direction { None, Horizontal, Vertical, Both };

    static constexpr float kDragThresholdInches = 7.f / 160;
    // Seconds of an animated set offset without a duration, and of the bounce-back.
    static constexpr float kBounceDuration = 0.15f;
    // Speed kept per 1/60 s frame while decelerating.
    static constexpr float kDecelerationRate = 0.95f;
    // The key of the deceleration step scheduled on the view.
    static constexpr const char* kDecelerateKey = "ScrollView.decelerate";
    // The tag of the offset animation run on the view.
    static constexpr int kOffsetActionTag = 0x5C011;

    // A view of `viewSize` over `container` (a fresh layer of the view's size when null).
    static ScrollView* create(const Size& viewSize, Node* container = nullptr);
    virtual bool initWithViewSize(const Size& viewSize, Node* container = nullptr);

    // --- Geometry -------------------------------------------------------------------------
    // The size of the window (also the node's content size).
    void setViewSize(const Size& size) { setContentSize(size); }
    const Size& getViewSize() const { return getContentSize(); }
    // Replaces the container (the old one is removed); the new one gets anchor (0, 0)
    // and keeps its position, which is the content offset.
    void setContainer(Node* container);
    Node* getContainer() const { return container_; }
    // The view rectangle in world points.
    Rect getViewRectInWorld() const;

    // --- Offset ----------------------------------------------------------------------------
    // Moves the content at once (kept within the bounds when bouncing is off) or, if
    // `animated`, over kBounceDuration. Either way a running offset animation stops.
    void setContentOffset(const Vec2& offset, bool animated = false);
    // Slides the content to `offset` over `duration` seconds (not kept within the bounds).
    void setContentOffsetInDuration(const Vec2& offset, float duration);
    Vec2 getContentOffset() const;
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;
    // Whether an offset animation (set offset or bounce-back) is running.
    bool isAnimatingOffset() const;
    // Whether the content is coasting after a drag.
    bool isDecelerating() const { return isScheduled(kDecelerateKey); }

    // --- Zoom ------------------------------------------------------------------------------
    // Scales the container around the view's centre, within [min, max] scale.
    void setZoomScale(float scale);
    float getZoomScale() const;
    void setMinScale(float scale) { minScale_ = scale; }
    void setMaxScale(float scale) { maxScale_ = scale; }
    float getMinScale() const { return minScale_; }
    float getMaxScale() const { return maxScale_; }

    // --- Behaviour -------------------------------------------------------------------------
    // The directions the content can be dragged in (default Both).
    virtual void setDirection(Direction direction) { direction_ = direction; }
    Direction getDirection() const { return direction_; }
    // Whether the content may be dragged past its bounds and slide back (default on).
    void setBounceable(bool bounceable) { bounceable_ = bounceable; }
    bool isBounceable() const { return bounceable_; }
    // Whether children are clipped to the view rectangle (default on).
    void setClippingToBounds(bool clipping) { clipping_ = clipping; }
    bool isClippingToBounds() const { return clipping_; }
    // Switches the handling of touches (default on); off also drops the tracked touches.
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    // The delegate told of scrolling and zooming (null for none).
    void setDelegate(ScrollViewDelegate* delegate) { delegate_ = delegate; }
    ScrollViewDelegate* getDelegate() const { return delegate_; }

    // --- Touch state -----------------------------------------------------------------------
    // True while one finger is down that may drag (from its touch began to its end).
    bool isDragging() const { return dragging_; }
    // True once the tracked finger has moved beyond the drag threshold.
    bool isTouchMoved() const { return touchMoved_; }
    // The touches the view follows now (at most two).
    const Vector<Touch*>& getTrackedTouches() const { return touches_; }

    // --- Touch handlers (called by the view's listener) ------------------------------------
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    // Ends the drag: starts the deceleration after a drag, else puts the content back
    // within its bounds.
    virtual void onTouchEnded(Touch* touch, Event* event);
    // Forgets the touch without decelerating; puts the content back within its bounds.
    virtual void onTouchCancelled(Touch* touch, Event* event);

    void visit(Renderer* renderer, const AffineTransform& parentTransform,
               uint8_t parentOpacity = 255, Color3B parentColor = Color3B::WHITE) override;
    using Node::visit;
    void onExit() override;

    ScrollView() = default;

  protected:
    // Called after every change of the content offset, before the delegate is told.
    virtual void onContentOffsetChanged() {}
    // Tells onContentOffsetChanged and the delegate that the content moved.
    void notifyScrolled();
    // Slides the content back within its bounds, at once or animated.
    void relocateContainer(bool animated);
    // Stops following `touch`; with no touch left the drag state is cleared.
    void untrackTouch(Touch* touch);
    // `offset` moved into the bounds (per draggable direction, top-left for small content).
    Vec2 clampOffset(const Vec2& offset) const;

  private:
    friend class detail::ContentOffsetTo;

    void moveContainer(const Vec2& offset);
    void stopOffsetAnimation();
    void pruneStaleTouches();
    Vec2 project(const Vec2& move) const;
    float inches(const Vec2& localMove) const;
    void decelerate(float dt);
    void zoomAround(float scale, const Vec2& localPoint);
    Vec2 localPoint(const Touch* touch) const { return convertToNodeSpace(touch->getLocation()); }

    Node* container_ = nullptr;  // a child
    ScrollViewDelegate* delegate_ = nullptr;
    RefPtr<EventListenerTouchOneByOne> listener_;
    Vector<Touch*> touches_;
    Direction direction_ = Direction::Both;
    Vec2 touchPoint_;          // last drag point (view space), or the pinch centre
    Vec2 velocity_;            // points per 1/60 s frame, view space
    double lastMoveTime_ = 0;  // director time of the last content move by a finger
    float pinchLength_ = 0;
    float pinchStartScale_ = 1;
    float minScale_ = 1, maxScale_ = 1;
    bool bounceable_ = true;
    bool clipping_ = true;
    bool touchEnabled_ = true;
    bool dragging_ = false;
    bool touchMoved_ = false;
};

}  // namespace engine
