/*
 * Runs the pouring step with one touch listener and a shrinking list of cup rectangles. init sets
 * up the listener, fills tapRects_ and shows the pan. A touch that ends inside a remaining
 * rectangle removes it and draws batter there, so tapRects_ holds just the cups still empty. The
 * touch that empties the list brings up the next button.
 */
#include "screens/PourLayer.h"

#include "core/Config.h"
#include "core/GameMaster.h"
#include "core/SoundEffect.h"
#include "core/Texts.h"
#include "core/VisibleRect.h"
#include "engine/actions/IntervalActions.h"
#include "engine/app/Director.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace engine;

Scene* PourLayer::scene() {
    return Scene::createWithLayer<PourLayer>();
}

PourLayer* PourLayer::create() {
    return makeAutoreleased<PourLayer>();
}

bool PourLayer::init() {
    if (!BaseLayer::init())
        return false;
    setBackground("start/background.jpg");
    setHint(texts::kPourHint);

    pourListener_ = EventListenerTouchOneByOne::create();
    pourListener_->setSwallowTouches(true);
    pourListener_->onTouchBegan = [this](Touch* t, Event* e) { return onPourTouchBegan(t, e); };
    pourListener_->onTouchEnded = [this](Touch* t, Event* e) { onPourTouchEnded(t, e); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        pourListener_->clone(), this);

    initTapRect();
    Sprite* pan = Sprite::create("ingredient/pan.png");
    pan->setPosition(VisibleRect::getPosition(320, 510, kBorderNone, kBorderNone));
    addChild(pan, 2);
    return true;
}

// Appends without clearing, so a second call would list each cup twice and one tap would pour it
// twice.
void PourLayer::initTapRect() {
    Vec2 offset = VisibleRect::getDesignOffset();
    for (Vec2 corner : kCupCorners)
        tapRects_.push_back(Rect(offset.x + corner.x, offset.y + corner.y, kCupSize, kCupSize));
}

// Accepts a touch anywhere on the target node, not just on a cup, because the cup is chosen when
// the touch ends.
bool PourLayer::onPourTouchBegan(Touch* touch, Event* event) {
    Node* node = event->getCurrentTarget();
    Size size = node->getContentSize();
    Vec2 local = node->convertToNodeSpace(touch->getLocation());
    return Rect(0, 0, size.width, size.height).containsPoint(local) && node->getTag() != kUsedTag;
}

void PourLayer::onPourTouchEnded(Touch* touch, Event*) {
    // Only where the touch ends counts.
    Vec2 p = convertToNodeSpace(touch->getLocation());
    bool poured = false;
    // The index stays put after an erase, since the next rectangle has moved into that slot.
    for (size_t i = 0; i < tapRects_.size();) {
        if (tapRects_[i].containsPoint(p)) {
            // Copied before the erase, which would leave a reference pointing at another cup or
            // past the end.
            Rect cup = tapRects_[i];
            tapRects_.erase(tapRects_.begin() + static_cast<std::ptrdiff_t>(i));
            pour(cup);
            poured = true;
        } else {
            ++i;
        }
    }
    // Without `poured`, each later tap on the full pan would show the button again.
    if (poured && tapRects_.empty())
        showNextButton();
}

void PourLayer::pour(const Rect& cup) {
    log("r.origin.x%f,r.origin.y%f", cup.origin.x, cup.origin.y);
    Sprite* batter = Sprite::create(Config::getFlavorNameInPan());
    // The rectangle already includes the design offset. With no offset, corner (132, 640) puts the
    // batter's middle at (212, 720).
    batter->setPosition(cup.origin + Vec2(kCupSize / 2, kCupSize / 2));
    addChild(batter, 4);
    batter->setScale(0);
    batter->runAction(ScaleTo::create(0.5f, 1));
    playEffect("sound/cake.mp3");
}

void PourLayer::nextBtnClicked() {
    BaseLayer::nextBtnClicked();
    GameMaster::getInstance()->goToStepAfter("PourLayer");
}
