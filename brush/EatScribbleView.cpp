#include "brush/EatScribbleView.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "core/SoundEffect.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/app/Director.h"
#include "engine/audio/AudioEngine.h"
#include "engine/events/Event.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/PixelBox.h"
#include "engine/render/Renderer.h"
#include "engine/scene/RenderTarget.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {
// The bite shape, stamped unscaled and centred on the touch.
const char* const eatMaskName_ = "start/eat_mask.png";
constexpr const char* kEatSound = "sound/eat.mp3";
constexpr int kCanvasZ = 10;

// The touch that last played the bite sound: the views of one cupcake bite
// together, and one bite is one sound. Held so that its address is not reused.
RefPtr<Touch>& soundedTouch() {
    static RefPtr<Touch> touch;
    return touch;
}

// The pixels among `rgba` (premultiplied RGBA) that are not wholly transparent.
size_t countOpaque(const std::vector<uint8_t>& rgba) {
    size_t opaque = 0;
    for (size_t at = 3; at < rgba.size(); at += 4)
        opaque += rgba[at] > 0;
    return opaque;
}

void playBiteSoundOnce(Touch* touch) {
    if (soundedTouch().get() == touch)
        return;
    soundedTouch() = touch;
    playEffect(kEatSound);
}
}  // namespace

EatScribbleView* EatScribbleView::create() {
    return makeAutoreleased<EatScribbleView>();
}

EatScribbleView::~EatScribbleView() {
    if (listener_)
        listener_->release();
}

bool EatScribbleView::init() {
    if (!Layer::init())
        return false;
    showLayer_ = Layer::create();
    addChild(showLayer_);
    canvasHolder_ = Layer::create();
    addChild(canvasHolder_, 0, kCanvasHolderTag);

    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(false);
    listener_->onTouchBegan = [this](Touch* touch, Event* event) {
        return touchBegan(touch, event);
    };
    listener_->onTouchMoved = [this](Touch* touch, Event* event) { touchMoved(touch, event); };
    listener_->onTouchEnded = [this](Touch* touch, Event* event) { touchEnded(touch, event); };
    listener_->retain();
    return true;
}

void EatScribbleView::allowEat() {
    if (eating_)
        return;  // already eating: one snapshot and one listener at a time
    // The visible area, whose lower-left corner (the world origin) lies below or
    // left of the view's origin when the view is placed at the design area's origin.
    Size visible = Director::getInstance()->getVisibleSize();
    visibleArea_ = Rect(convertToNodeSpace({0, 0}),
                        Size(std::floor(visible.width), std::floor(visible.height)));
    eating_ = true;
    opaqueAtStart_ = 0;  // counted on the first question: most screens never ask
    if (showLayer_)
        takeSnapshot(snapshotArea());
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener_->clone(), this);
}

Rect EatScribbleView::snapshotArea() const {
    const Rect& visible = visibleArea_;
    Renderer* renderer = Director::getInstance()->getRenderer();
    size_t first = renderer->queuedCount();
    showLayer_->visit(renderer, AffineTransform::identity());
    std::optional<Rect> drawn = renderer->boundsOfQuadsSince(first);
    bool anything = renderer->queuedCount() > first;
    renderer->dropQueuedSince(first);
    if (!anything)
        return {};
    if (!drawn)
        return visible;  // drawn with commands (a clipping stencil): where is not known
    // Whole canvas pixels from the visible area's corner, so that the snapshot's
    // pixels fall where those of a canvas of the whole area would, with one
    // transparent pixel around what is drawn for the linear filter to blend with.
    Vec2 from = drawn->origin - visible.origin;
    Vec2 to = from + Vec2(drawn->size.width, drawn->size.height);
    float left = std::max(0.f, std::floor(from.x) - 1);
    float bottom = std::max(0.f, std::floor(from.y) - 1);
    float right = std::min(visible.size.width, std::ceil(to.x) + 1);
    float top = std::min(visible.size.height, std::ceil(to.y) + 1);
    if (right <= left || top <= bottom)
        return {};
    return Rect(visible.origin.x + left, visible.origin.y + bottom, right - left, top - bottom);
}

void EatScribbleView::takeSnapshot(const Rect& area) {
    if (area.size.width < 1 || area.size.height < 1) {
        showLayer_->setVisible(false);  // nothing would show: no canvas to draw each frame
        return;
    }
    RenderTarget* canvas = RenderTarget::create(static_cast<int>(area.size.width),
                                                static_cast<int>(area.size.height));
    if (!canvas)
        return;  // the show layer stays: uneaten, but seen
    canvasOrigin_ = area.origin;
    // Shown where a canvas of the whole area centred on it shows each pixel: a
    // visible area of a fractional size puts that pixel grid half the fraction
    // beyond the area's corner, and the screen's pixels stay as they were.
    Size visible = Director::getInstance()->getVisibleSize();
    Vec2 grid((visible.width - visibleArea_.size.width) / 2,
              (visible.height - visibleArea_.size.height) / 2);
    canvas->setPosition(area.origin + grid + Vec2(area.size.width / 2, area.size.height / 2));
    canvasHolder_->addChild(canvas, kCanvasZ, kCanvasTag);
    eatCanvas_ = canvas;

    Renderer* renderer = Director::getInstance()->getRenderer();
    canvas->begin();
    showLayer_->visit(renderer, AffineTransform::translation(-canvasOrigin_.x, -canvasOrigin_.y));
    canvas->end();
    renderer->flush();
    showLayer_->setVisible(false);
}

void EatScribbleView::forbidEat() {
    canvasHolder_->removeAllChildren();
    eatCanvas_ = nullptr;
    bites_.clear();
    eating_ = false;
    Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this);
    if (showLayer_)
        showLayer_->setVisible(true);
}

bool EatScribbleView::touchBegan(Touch* touch, Event* event) {
    Node* target = event && event->getCurrentTarget() ? event->getCurrentTarget() : this;
    Vec2 point = target->convertTouchToNodeSpace(touch);
    if (!eating_ || !visibleArea_.containsPoint(point))
        return true;
    playBiteSoundOnce(touch);
    stampBite(point);
    return true;
}

void EatScribbleView::biteAt(const Vec2& point) {
    if (eating_ && visibleArea_.containsPoint(point))
        stampBite(point);
}

void EatScribbleView::stampBite(const Vec2& point) {
    if (!eatCanvas_)
        return;  // nothing was there to eat
    bites_.push_back(point);
    Sprite* mask = Sprite::create(eatMaskName_);
    mask->setPosition(point - canvasOrigin_);
    eatCanvas_->addChild(mask);
    mask->setBlendFunc({BlendFunc::ZERO, BlendFunc::ONE_MINUS_SRC_ALPHA});

    Renderer* renderer = Director::getInstance()->getRenderer();
    if (bitten_ && opaqueAtStart_ == 0) {  // before this bite's first stamp
        opaqueAtStart_ = countOpaque(eatCanvas_->readPixels());
        opaqueLeft_ = opaqueAtStart_;
    }
    // Only the pixels under the mask can change: counting them before and
    // after the stamp keeps the count without reading the whole snapshot back.
    PixelBox under = maskBox(mask);
    size_t before = opaqueAtStart_ > 0 ? countOpaque(eatCanvas_->readPixels(under)) : 0;
    eatCanvas_->begin();
    mask->visit(renderer);
    eatCanvas_->end();
    renderer->flush();
    if (opaqueAtStart_ > 0)
        opaqueLeft_ -= before - countOpaque(eatCanvas_->readPixels(under));
    if (bitten_)
        bitten_();
}

PixelBox EatScribbleView::maskBox(Sprite* mask) {
    // One pixel wider all round than the mask's box, for the linear filter's reach.
    Rect box = mask->getBoundingBox();
    return PixelBox::covering(
        Rect(box.getMinX() - 1, box.getMinY() - 1, box.size.width + 2, box.size.height + 2));
}

float EatScribbleView::leftUneaten() {
    if (!eatCanvas_ || opaqueAtStart_ == 0)
        return 1;
    return static_cast<float>(opaqueLeft_) / static_cast<float>(opaqueAtStart_);
}

void EatScribbleView::eatTheRest(float seconds) {
    if (eatCanvas_)
        eatCanvas_->runAction(Sequence::create({FadeOut::create(seconds), Hide::create()}));
}

void EatScribbleView::touchMoved(Touch* /*touch*/, Event* /*event*/) {}

void EatScribbleView::touchEnded(Touch* /*touch*/, Event* /*event*/) {}
