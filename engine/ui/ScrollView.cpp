/*
 * Moves a container node behind a clipped window in answer to touches, set offsets and zooming.
 * The container's position is the scroll offset, so dragging, coasting, sliding and zooming end in
 * moveContainer followed by notifyScrolled, which calls the subclass hook and then the delegate. A
 * touch runs from onTouchBegan through onTouchMoved to onTouchEnded, which hands a drag over to
 * decelerate, and that ends with relocateContainer sliding stray content back. The tracked
 * touches, dragging_ and touchMoved_ together tell a tap, a drag and a pinch apart.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Action.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/Device.h"
#include "engine/render/ScissorStack.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Stage.h"
#include "engine/ui/WidgetSupport.h"

namespace engine {

namespace detail {

// Slides a scroll view's content from where it is to an offset.
class ContentOffsetTo : public ActionInterval {
  public:
    static ContentOffsetTo* create(float duration, const Vec2& offset) {
        auto* action = new ContentOffsetTo(duration, offset);
        action->autorelease();
        return action;
    }
    // The start is read when the action begins to run, not when it is created, so the slide begins
    // wherever the content is by then.
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        start_ = view()->getContentOffset();
    }
    void update(float t) override {
        // Linear blend: from -200 to 0, t = 0.25 gives -150. It bypasses setContentOffset, which
        // would stop this very action.
        view()->moveContainer(start_ + (end_ - start_) * t);
        view()->notifyScrolled();
    }
    ContentOffsetTo* clone() const override { return create(getDuration(), end_); }

  private:
    ContentOffsetTo(float duration, const Vec2& offset) : ActionInterval(duration), end_(offset) {}
    // The cast is unchecked, so the action must be run on a ScrollView.
    ScrollView* view() const { return static_cast<ScrollView*>(target_); }
    Vec2 start_;
    Vec2 end_;
};

}  // namespace detail

namespace {

// Speed below which coasting ends (points per frame), and the extra braking per
// frame while the content is past its bounds.
constexpr float kStopSpeed = 0.5f;
constexpr float kOutOfBoundsBrake = 0.6f;
// How far past its bounds (a fraction of the view) coasting content may go.
constexpr float kOvershootRatio = 0.2f;
// A finger that rested this long before lifting does not fling the content.
constexpr double kFlingWindow = 0.1;

// `value` within [low, high]; when the range is empty (content smaller than the
// view) the content rests at `rest`.
float clampAxis(float value, float low, float high, float rest) {
    if (low > high)
        return rest;
    return std::clamp(value, low, high);
}

// How far `value` lies outside [low, high] (0 inside).
float overshoot(float value, float low, float high) {
    if (low > high)
        return 0;
    // With bounds [-200, 0], -230 gives 30, 15 gives 15 and -50 gives 0.
    return value < low ? low - value : value > high ? value - high : 0;
}

}  // namespace

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
    auto* view = new ScrollView();
    if (!view->initWithViewSize(viewSize, container)) {
        // A view that failed to initialise is not autoreleased yet, so its creation reference is
        // dropped by hand.
        view->release();
        return nullptr;
    }
    view->autorelease();
    return view;
}

bool ScrollView::initWithViewSize(const Size& viewSize, Node* container) {
    if (!Node::init())
        return false;
    setViewSize(viewSize);
    if (!container) {
        container = Layer::create();
        container->setContentSize(viewSize);
    }
    setContainer(container);

    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    // The view stays alive through its own handlers, which may remove it.
    listener_->onTouchBegan = [this](Touch* t, Event* e) {
        RefPtr<ScrollView> keep(this);
        return onTouchBegan(t, e);
    };
    listener_->onTouchMoved = [this](Touch* t, Event* e) {
        RefPtr<ScrollView> keep(this);
        onTouchMoved(t, e);
    };
    listener_->onTouchEnded = [this](Touch* t, Event* e) {
        RefPtr<ScrollView> keep(this);
        onTouchEnded(t, e);
    };
    listener_->onTouchCancelled = [this](Touch* t, Event* e) {
        RefPtr<ScrollView> keep(this);
        onTouchCancelled(t, e);
    };
    Stage::current().eventDispatcher()->addEventListenerWithSceneGraphPriority(listener_.get(),
                                                                               this);
    return true;
}

// --- Geometry --------------------------------------------------------------------------------

void ScrollView::setContainer(Node* container) {
    // Null is ignored because the offset and zoom methods use container_ without a check. Setting
    // the same container again is ignored too, as removing it first could drop its last reference.
    if (!container || container == container_)
        return;
    if (container_)
        removeChild(container_, true);
    container_ = container;
    container_->ignoreAnchorPointForPosition(false);
    // With the anchor at the lower-left corner, the position equals the content offset and scaling
    // leaves that corner in place. The bounds and zoomAround depend on this.
    container_->setAnchorPoint({0, 0});
    addChild(container_);
}

Rect ScrollView::getViewRectInWorld() const {
    const Size& size = getViewSize();
    return nodeToWorldTransform().apply(Rect(0, 0, size.width, size.height));
}

// --- Offset -----------------------------------------------------------------------------------

Vec2 ScrollView::getContentOffset() const {
    return container_->getPosition();
}

Vec2 ScrollView::minContainerOffset() const {
    const Size& content = container_->getContentSize();
    // A view 100 wide over content 300 wide gives -200, or -500 at scale 2. Content smaller than
    // the view gives a positive value, above the maximum of 0, which clampAxis and overshoot treat
    // as an empty range.
    return {getViewSize().width - content.width * container_->getScaleX(),
            getViewSize().height - content.height * container_->getScaleY()};
}

Vec2 ScrollView::maxContainerOffset() const {
    return {0, 0};
}

// An axis the direction does not allow passes through unchanged. Small content rests at x = 0 on
// the left, but at low.y vertically because y points up: content 60 high in a view 100 high rests
// at 40, its top edge level with the view's.
Vec2 ScrollView::clampOffset(const Vec2& offset) const {
    Vec2 low = minContainerOffset(), high = maxContainerOffset();
    Vec2 clamped = offset;
    if (direction_ == Direction::Horizontal || direction_ == Direction::Both)
        clamped.x = clampAxis(offset.x, low.x, high.x, high.x);
    if (direction_ == Direction::Vertical || direction_ == Direction::Both)
        clamped.y = clampAxis(offset.y, low.y, high.y, low.y);
    return clamped;
}

void ScrollView::setContentOffset(const Vec2& offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, kBounceDuration);
        return;
    }
    // A slide still running would overwrite the new offset at its next update.
    stopOffsetAnimation();
    moveContainer(bounceable_ ? offset : clampOffset(offset));
    notifyScrolled();
}

void ScrollView::setContentOffsetInDuration(const Vec2& offset, float duration) {
    stopOffsetAnimation();
    // Without a positive duration there is nothing to interpolate, so the content jumps, unclamped
    // like the animated path.
    if (duration <= 0) {
        moveContainer(offset);
        notifyScrolled();
        return;
    }
    Action* action = detail::ContentOffsetTo::create(duration, offset);
    // The tag lets stopOffsetAnimation and isAnimatingOffset find the slide again.
    action->setTag(kOffsetActionTag);
    runAction(action);
}

bool ScrollView::isAnimatingOffset() const {
    return getActionByTag(kOffsetActionTag) != nullptr;
}

void ScrollView::stopOffsetAnimation() {
    stopActionByTag(kOffsetActionTag);
}

void ScrollView::moveContainer(const Vec2& offset) {
    container_->setPosition(offset);
}

void ScrollView::notifyScrolled() {
    onContentOffsetChanged();
    if (delegate_)
        delegate_->didScroll(this);
}

void ScrollView::relocateContainer(bool animated) {
    Vec2 offset = getContentOffset();
    Vec2 target = clampOffset(offset);
    // Content already in place causes no notification, and a slide under way inside the bounds is
    // left running.
    if (!(target == offset))
        setContentOffset(target, animated);
}

// --- Zoom ------------------------------------------------------------------------------------

float ScrollView::getZoomScale() const {
    return container_->getScaleX();
}

void ScrollView::setZoomScale(float scale) {
    zoomAround(scale, {getViewSize().width / 2, getViewSize().height / 2});
}

// Scales the container so that the content under `localPoint` stays there.
void ScrollView::zoomAround(float scale, const Vec2& localPoint) {
    // The two limits are set independently and may be in the wrong order, for which std::clamp has
    // undefined behaviour, hence the min and max.
    scale = std::clamp(scale, std::min(minScale_, maxScale_), std::max(minScale_, maxScale_));
    if (scale == getZoomScale())
        return;
    // The content point must be taken before the scale changes, since the conversion depends on
    // the scale.
    Vec2 inContainer = container_->convertToNodeSpace(convertToWorldSpace(localPoint));
    container_->setScale(scale);
    Vec2 moved = convertToNodeSpace(container_->convertToWorldSpace(inContainer));
    // Shifts the content back by as much as the point drifted. Zooming from 1 to 2 around x = 50
    // at offset 0 moves that point to 100, so the offset becomes -50.
    Vec2 offset = getContentOffset() + (localPoint - moved);
    moveContainer(bounceable_ ? offset : clampOffset(offset));
    notifyScrolled();
    if (delegate_)
        delegate_->didZoom(this);
}

// --- Touches -------------------------------------------------------------------------------------

void ScrollView::setTouchEnabled(bool enabled) {
    touchEnabled_ = enabled;
    if (!enabled) {
        // With no touch tracked, later move, end and cancel events of these fingers are ignored.
        // Coasting already under way goes on.
        touches_.clear();
        dragging_ = touchMoved_ = false;
    }
}

// Drops tracked touches the dispatcher has finished with while the view did not
// hear of it (it was off stage or a subclass skipped the base handling).
void ScrollView::pruneStaleTouches() {
    EventDispatcher* dispatcher = Stage::current().eventDispatcher();
    Vector<Touch*> stale;
    for (Touch* touch : touches_) {
        // The comparison is by object, so an ID since taken over by another touch also counts as
        // stale.
        if (dispatcher->getActiveTouch(touch->getID()) != touch)
            stale.pushBack(touch);
    }
    // Removal waits until the loop above is done, because untrackTouch erases from touches_.
    for (Touch* touch : stale)
        untrackTouch(touch);
}

void ScrollView::untrackTouch(Touch* touch) {
    touches_.eraseObject(touch);
    // When one finger of a pinch remains, dragging_ stays false, so that finger does not start to
    // drag the content.
    if (touches_.empty())
        dragging_ = touchMoved_ = false;
}

// Direction None yields no movement, yet onTouchMoved still recognises the drag, because it
// measures the threshold on the unprojected move.
Vec2 ScrollView::project(const Vec2& move) const {
    switch (direction_) {
        case Direction::Horizontal:
            return {move.x, 0};
        case Direction::Vertical:
            return {0, move.y};
        case Direction::Both:
            return move;
        case Direction::None:
            break;
    }
    return {};
}

// A move in view space as inches on the screen.
float ScrollView::inches(const Vec2& localMove) const {
    // Subtracting the converted origin cancels the view's position and leaves the move with its
    // scale and rotation.
    Vec2 world = convertToWorldSpace(localMove) - convertToWorldSpace({0, 0});
    float pixelsPerPoint = Stage::current().pixelsPerPoint();
    return world.length() * pixelsPerPoint / static_cast<float>(Device::getDPI());
}

bool ScrollView::onTouchBegan(Touch* touch, Event*) {
    if (!touchEnabled_ || !isShownWithParents(this))
        return false;
    // Must come before the count below, or forgotten touches could use up both places and lock new
    // fingers out.
    pruneStaleTouches();
    // Once a drag is under way a second finger is refused, so a drag does not turn into a pinch.
    if (touches_.size() >= 2 || touchMoved_ || !hitsNode(this, touch->getLocation()))
        return false;
    // Adding the same touch twice would make one finger look like a pinch.
    if (!touches_.contains(touch))
        touches_.pushBack(touch);

    if (touches_.size() == 1) {
        // Putting a finger down catches coasting content. An offset animation, by contrast, runs
        // on until the finger passes the drag threshold.
        unschedule(kDecelerateKey);
        touchPoint_ = localPoint(touch);
        velocity_ = {};
        touchMoved_ = false;
        dragging_ = true;
    } else {
        Vec2 a = localPoint(touches_[0]), b = localPoint(touches_[1]);
        touchPoint_ = (a + b) / 2;
        // Scale and distance are fixed at the start of the pinch, and later moves are measured
        // against them. Two fingers on the same spot give length 0, which onTouchMoved rejects
        // before dividing by it.
        pinchLength_ = a.distance(b);
        pinchStartScale_ = getZoomScale();
        dragging_ = false;
    }
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event*) {
    if (!touches_.contains(touch) || !isShownWithParents(this))
        return;
    if (touches_.size() == 1 && dragging_) {
        Vec2 point = localPoint(touch);
        Vec2 move = project(point - touchPoint_);
        if (!touchMoved_) {
            // Tap or drag is decided on the whole movement: a swipe across
            // the scroll direction is no tap either.
            if (inches(point - touchPoint_) < kDragThresholdInches)
                return;
            // The drag starts here: the content does not jump by the threshold.
            touchMoved_ = true;
            move = {};
            stopOffsetAnimation();
        }
        // Advances even while the finger is outside the view, so the content does not jump when
        // the finger comes back in.
        touchPoint_ = point;
        if (hitsNode(this, touch->getLocation())) {
            // The move of one event is taken as the speed per frame. Outside the view neither it
            // nor the time is updated, so a finger that lingers there does not fling.
            velocity_ = move;
            lastMoveTime_ = Stage::current().totalTime();
            Vec2 offset = getContentOffset() + move;
            moveContainer(bounceable_ ? offset : clampOffset(offset));
            notifyScrolled();
        }
    } else if (touches_.size() == 2 && !dragging_ && pinchLength_ > 0) {
        Vec2 a = localPoint(touches_[0]), b = localPoint(touches_[1]);
        // Fingers that started 80 points apart at scale 1 and are now 120 apart give 1.5. The zoom
        // centre stays where the pinch began.
        zoomAround(pinchStartScale_ * a.distance(b) / pinchLength_, touchPoint_);
    }
}

void ScrollView::onTouchEnded(Touch* touch, Event*) {
    if (!touches_.contains(touch))
        return;
    // These are read before untrackTouch, which clears touchMoved_ and shrinks the list they
    // depend on.
    bool lastFinger = touches_.size() == 1;
    bool shown = isShownWithParents(this);
    bool dragged = touchMoved_;
    untrackTouch(touch);
    if (!lastFinger || !shown)
        return;
    if (dragged) {
        // Even with the speed set to zero the step is scheduled: its first run finds the content
        // slow and brings it back within the bounds.
        if (Stage::current().totalTime() - lastMoveTime_ > kFlingWindow)
            velocity_ = {};
        schedule([this](float dt) { decelerate(dt); }, 0, kDecelerateKey);
    } else {
        relocateContainer(true);
    }
}

void ScrollView::onTouchCancelled(Touch* touch, Event*) {
    if (!touches_.contains(touch))
        return;
    untrackTouch(touch);
    if (touches_.empty() && isShownWithParents(this))
        relocateContainer(true);
}

// One frame of coasting after a drag; ends by sliding the content back within
// its bounds.
void ScrollView::decelerate(float dt) {
    // A new finger has taken hold of the content, so coasting must not move it as well.
    if (dragging_) {
        unschedule(kDecelerateKey);
        return;
    }
    // Speeds and rates are per 1/60 s, so a 1/30 s step counts as 2 frames: it moves twice the
    // velocity and keeps 0.95² = 0.9025 of it.
    float frames = dt * 60;
    Vec2 before = getContentOffset();
    Vec2 wanted = before + velocity_ * frames;
    moveContainer(bounceable_ ? wanted : clampOffset(wanted));
    // Read before the callbacks run, so the test against `wanted` below sees this step's own
    // result even if a delegate moves the content.
    Vec2 offset = getContentOffset();
    notifyScrolled();

    Vec2 low = minContainerOffset(), high = maxContainerOffset();
    Vec2 over(overshoot(offset.x, low.x, high.x), overshoot(offset.y, low.y, high.y));
    float decay = std::pow(kDecelerationRate, frames);
    float brake = std::pow(kOutOfBoundsBrake, frames);
    velocity_.x *= decay * (over.x > 0 ? brake : 1);
    velocity_.y *= decay * (over.y > 0 ? brake : 1);
    // The two differ when bouncing is off and clampOffset cut the move short. The other axis keeps
    // its speed.
    if (offset.x != wanted.x)
        velocity_.x = 0;  // held at a bound
    if (offset.y != wanted.y)
        velocity_.y = 0;

    // At 60 steps a second, a fling of 10 points per frame within the bounds falls below 0.5 after
    // 59 steps, about a second.
    bool slow = std::fabs(velocity_.x) < kStopSpeed && std::fabs(velocity_.y) < kStopSpeed;
    bool farOut = over.x > getViewSize().width * kOvershootRatio ||
                  over.y > getViewSize().height * kOvershootRatio;
    // Being far out ends coasting even at high speed: in a view 300 wide, more than 60 points past
    // a side bound.
    if (slow || farOut) {
        unschedule(kDecelerateKey);
        relocateContainer(true);
    }
}

void ScrollView::onExit() {
    // Touches in progress do not reach an off-stage view; start afresh on return.
    touches_.clear();
    dragging_ = touchMoved_ = false;
    Node::onExit();
}

// --- Drawing ---------------------------------------------------------------------------------

void ScrollView::visit(Renderer* renderer, const AffineTransform& parentTransform,
                       uint8_t parentOpacity, Color3B parentColor) {
    if (!isVisible())
        return;
    if (!clipping_) {
        Node::visit(renderer, parentTransform, parentOpacity, parentColor);
        return;
    }
    const Size& size = getViewSize();
    AffineTransform transform = parentTransform.concat(nodeToParentTransform());
    // The clip uses this view's own transform, while Node::visit below still receives the
    // parent's. The push must be matched by the pop after the children are drawn.
    ScissorStack::push(renderer, transform.apply(Rect(0, 0, size.width, size.height)));
    Node::visit(renderer, parentTransform, parentOpacity, parentColor);
    ScissorStack::pop(renderer);
}

}  // namespace engine
