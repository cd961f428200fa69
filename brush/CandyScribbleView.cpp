#include "brush/CandyScribbleView.h"

#include "brush/Scribble.h"
#include "core/EffectLoop.h"
#include "core/VisibleRect.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/events/Event.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/render/Texture.h"
#include "engine/scene/RenderTarget.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

constexpr const char* kBrushPicture = "solid_brush.png";
constexpr const char* kHandPicture = "shou1.png";

// One listener, one hint hand and one hint count for the whole app.
EventListenerTouchOneByOne* lis_ = nullptr;  // retained
Sprite* hand_ = nullptr;                     // a child of the view that shows it
int hintCount_ = 0;
// The squish heard while fingers paint a chosen frosting; one coat is painted at a time.
EffectLoop squish_(CandyScribbleView::kPaintSound);

EventDispatcher* dispatcher() {
    return Director::getInstance()->getEventDispatcher();
}

// The view a listener call is for: the node the listener is registered for.
CandyScribbleView* viewOf(Event* event) {
    return event ? dynamic_cast<CandyScribbleView*>(event->getCurrentTarget()) : nullptr;
}

}  // namespace

CandyScribbleView* CandyScribbleView::create() {
    return makeAutoreleased<CandyScribbleView>();
}

CandyScribbleView::CandyScribbleView() {
    scribble_ = new Scribble(Sprite::create(kBrushPicture));
    scribble_->setBrushShader();
    scribble_->setBrushType(Scribble::Paint);
    scribble_->setTargetSolid(true);
    scribble_->setTargetAlphaTestValue(0);
}

CandyScribbleView::~CandyScribbleView() {
    // The hand dies with this view: nobody may reach it through hand_ afterwards.
    if (hand_ && hand_->getParent() == this)
        hand_ = nullptr;
    delete scribble_;
    if (target_)
        target_->release();
}

bool CandyScribbleView::init() {
    if (!Layer::init())
        return false;
    brushAction();
    initCandyCoating();
    setRtx(nullptr);

    // Calls reach the view the listener is registered for, so the listener
    // never calls a view that has gone.
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [](Touch* touch, Event* event) {
        CandyScribbleView* view = viewOf(event);
        return view && view->touchBegan(touch, event);
    };
    listener->onTouchMoved = [](Touch* touch, Event* event) {
        if (CandyScribbleView* view = viewOf(event))
            view->touchMoved(touch, event);
    };
    listener->onTouchEnded = [](Touch* touch, Event* event) {
        if (CandyScribbleView* view = viewOf(event))
            view->touchEnded(touch, event);
    };
    listener->onTouchCancelled = listener->onTouchEnded;
    listener->retain();
    if (lis_)
        lis_->release();
    lis_ = listener;
    dispatcher()->addEventListenerWithSceneGraphPriority(lis_, this);
    return true;
}

void CandyScribbleView::brushAction() {
    scribble_->setTargetSolid(true);
    scribble_->setBrushType(Scribble::Paint);
    scribble_->setBrush(Sprite::create(kBrushPicture)->getTexture());
}

void CandyScribbleView::initCandyCoating() {
    Sprite* coating = Sprite::create();
    const Size& size = coating->getContentSize();
    coating->setPosition(size.width / 2, size.height / 2);
    coatingSprite_ = coating;
    coating->retain();
    if (target_)
        target_->release();
    target_ = coating;
    canvas_ = addCanvas({322, 445});
    // Touches paint only once a coating is chosen, so this canvas stays
    // transparent for good: drawing it every frame would show nothing.
    if (canvas_)
        canvas_->setVisible(false);
}

void CandyScribbleView::updateScribble(const std::string& file) {
    if (hintCount_ == 0) {
        hand_ = Sprite::create(kHandPicture);
        hand_->setPosition(216, 362);
        hand_->runAction(RepeatForever::create(
            Sequence::create({MoveBy::create(0.5f, {200, 250}), MoveBy::create(0.5f, {-200, -250}),
                              DelayTime::create(0.5f)})));
        addChild(hand_, 10);
        ++hintCount_;
    }

    Sprite* coating = Sprite::create(file);
    const Size& size = coating->getContentSize();
    coating->setPosition(size.width / 2, size.height / 2);
    coatingSprite_ = coating;
    ownTarget_ = coating;
    greyTarget_ = nullptr;
    hasTint_ = false;
    scribble_->setTint(nullptr);
    useTarget(coating);

    canvas_ = addCanvas({316, 512});
    setRtx(canvas_);
}

void CandyScribbleView::useTarget(Sprite* target) {
    target->retain();
    if (target_)
        target_->release();
    target_ = target;
}

void CandyScribbleView::setTint(const Color3B* tint, const std::string& greyPicture) {
    if (!ownTarget_)
        return;
    Sprite* grey = nullptr;
    if (tint) {
        grey = Sprite::create(greyPicture);
        if (grey->getContentSize() != ownTarget_->getContentSize())
            grey = nullptr;  // missing or not of the frosting's size: its own colours
    }
    if (grey) {
        grey->setPosition(ownTarget_->getPosition());
        greyTarget_ = grey;
        tint_ = *tint;
    } else {
        greyTarget_ = nullptr;
    }
    hasTint_ = grey != nullptr;
    scribble_->setTint(hasTint_ ? &tint_ : nullptr);
    useTarget(hasTint_ ? greyTarget_.get() : ownTarget_.get());
}

RenderTarget* CandyScribbleView::addCanvas(const Vec2& position) {
    Texture* texture = target_->getTexture();
    RenderTarget* canvas = RenderTarget::create(texture->getPixelsWide(), texture->getPixelsHigh());
    if (!canvas)
        return nullptr;
    canvas->setPosition(position);
    addChild(canvas);
    log("%f,%f", canvas->getPositionX(), canvas->getPositionY());
    return canvas;
}

void CandyScribbleView::forbidScribble() {
    removeHand();
    squish_.stop();  // the listener goes: no end of the touches painting now will come
    dispatcher()->removeEventListener(lis_);
}

void CandyScribbleView::openScribble() {
    if (lis_ && !lis_->isRegistered())
        dispatcher()->addEventListenerWithSceneGraphPriority(lis_, this);
}

Vec2 CandyScribbleView::paintPoint(const Vec2& location) const {
    return convertToWorldSpace(location) - VisibleRect::getDesignOffset();
}

bool CandyScribbleView::touchBegan(Touch* touch, Event* /*event*/) {
    removeHand();
    // Only a finger on the screen paints; a touch reported far outside it
    // (a broken driver, a script) is not followed.
    Rect screen(Vec2(), Director::getInstance()->getVisibleSize());
    if (!screen.containsPoint(touch->getLocation()))
        return false;
    // The plain cake has nothing to uncover: a tap there is a tap on nothing.
    if (!rtx_)
        return false;
    squish_.hold();
    Vec2 point = paintPoint(touch->getLocation());
    strokeReported_ = false;
    noteStroke(point);
    scribble_->setTarget(target_);
    scribble_->paint(target_, canvas_, point);
    return true;
}

void CandyScribbleView::touchMoved(Touch* touch, Event* /*event*/) {
    Vec2 current = paintPoint(touch->getLocation());
    Vec2 previous = paintPoint(touch->getPreviousLocation());
    noteStroke(current);
    scribble_->setTarget(target_);
    scribble_->paint(target_, canvas_, current, previous);
}

void CandyScribbleView::noteStroke(const Vec2& point) {
    if (strokeReported_ || !strokeStarted_ || !rtx_ || rtx_ != canvas_)
        return;
    // Points are mapped onto the canvas as the scribble maps its dabs.
    Vec2 local = canvas_->getSprite()->convertToNodeSpace(point);
    const Size& size = canvas_->getContentSize();
    if (!Rect(0, 0, size.width, size.height).containsPoint(local))
        return;
    strokeReported_ = true;
    strokeStarted_(this);
}

void CandyScribbleView::touchEnded(Touch* /*touch*/, Event* /*event*/) {
    squish_.release();
}

void CandyScribbleView::removeHand() {
    if (!hand_)
        return;
    hand_->stopAllActions();
    hand_->removeFromParent();
    hand_ = nullptr;
}

EventListenerTouchOneByOne* CandyScribbleView::getListener() {
    return lis_;
}

Sprite* CandyScribbleView::getHand() {
    return hand_;
}

void CandyScribbleView::resetHint() {
    hintCount_ = 0;
}
