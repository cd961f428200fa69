#include "brush/EatScribbleView.h"

#include <vector>

#include "core/SoundEffect.h"
#include "engine/app/Director.h"
#include "engine/audio/AudioEngine.h"
#include "engine/events/Event.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/render/BlendFunc.h"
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

// The pixels of `canvas` that are not wholly transparent.
size_t countOpaque(RenderTarget* canvas) {
    std::vector<uint8_t> pixels = canvas->readPixels();
    size_t opaque = 0;
    for (size_t at = 3; at < pixels.size(); at += 4)
        opaque += pixels[at] > 0;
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
    if (eatCanvas_)
        return;  // already eating: one snapshot and one listener at a time
    Size visible = Director::getInstance()->getVisibleSize();
    RenderTarget* canvas =
        RenderTarget::create(static_cast<int>(visible.width), static_cast<int>(visible.height));
    if (!canvas)
        return;
    // The canvas covers the visible area, whose lower-left corner (the world
    // origin) lies below or left of the view's origin when the view is placed
    // at the design area's origin.
    canvasOrigin_ = convertToNodeSpace({0, 0});
    canvas->setPosition(canvasOrigin_ + Vec2(visible.width / 2, visible.height / 2));
    canvasHolder_->addChild(canvas, kCanvasZ, kCanvasTag);
    eatCanvas_ = canvas;

    Renderer* renderer = Director::getInstance()->getRenderer();
    canvas->begin();
    if (showLayer_)
        showLayer_->visit(renderer,
                          AffineTransform::translation(-canvasOrigin_.x, -canvasOrigin_.y));
    canvas->end();
    renderer->flush();

    opaqueAtStart_ = 0;  // counted on the first question: most screens never ask
    if (showLayer_)
        showLayer_->setVisible(false);
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener_->clone(), this);
}

void EatScribbleView::forbidEat() {
    canvasHolder_->removeAllChildren();
    eatCanvas_ = nullptr;
    Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this);
    if (showLayer_)
        showLayer_->setVisible(true);
}

bool EatScribbleView::touchBegan(Touch* touch, Event* event) {
    Node* target = event && event->getCurrentTarget() ? event->getCurrentTarget() : this;
    Vec2 point = target->convertTouchToNodeSpace(touch);
    if (!eatCanvas_)
        return true;
    const Size& size = eatCanvas_->getContentSize();
    if (!Rect(canvasOrigin_.x, canvasOrigin_.y, size.width, size.height).containsPoint(point))
        return true;

    Sprite* mask = Sprite::create(eatMaskName_);
    mask->setPosition(point - canvasOrigin_);
    eatCanvas_->addChild(mask);
    playBiteSoundOnce(touch);
    mask->setBlendFunc({BlendFunc::ZERO, BlendFunc::ONE_MINUS_SRC_ALPHA});

    Renderer* renderer = Director::getInstance()->getRenderer();
    if (bitten_ && opaqueAtStart_ == 0)
        opaqueAtStart_ = countOpaque(eatCanvas_);  // before this bite's first stamp
    eatCanvas_->begin();
    mask->visit(renderer);
    eatCanvas_->end();
    renderer->flush();
    if (bitten_)
        bitten_();
    return true;
}

float EatScribbleView::leftUneaten() {
    if (!eatCanvas_ || opaqueAtStart_ == 0)
        return 1;
    return static_cast<float>(countOpaque(eatCanvas_)) / static_cast<float>(opaqueAtStart_);
}

void EatScribbleView::touchMoved(Touch* /*touch*/, Event* /*event*/) {}

void EatScribbleView::touchEnded(Touch* /*touch*/, Event* /*event*/) {}
