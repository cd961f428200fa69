/*
 * Runs the baking step as a chain in which each stage arms the next. Closing the first dialog
 * registers the touch listener, the upward swipe starts a timed bake, and its end opens a second
 * dialog that arms the downward swipe. That swipe brings out the pan, whose cupcakes drop by touch
 * or by shaking. The screen's own tag says which swipe counts, while each cupcake's tag says
 * whether it is still in the pan. Both ways of dropping share these tags and the two drop
 * counters, whose sum decides when the next button appears.
 */
#include "screens/BakeLayer.h"

#include <climits>
#include <cmath>

#include "core/Config.h"
#include "core/GameMaster.h"
#include "core/SoundEffect.h"
#include "core/Texts.h"
#include "core/VisibleRect.h"
#include "engine/actions/Animate.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/app/Director.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/platform/Device.h"
#include "engine/scene/Scene.h"
#include "ui/HintHand.h"

using namespace engine;

namespace {

// Shake strength gathered by all baking screens since the program started;
// never reset, so a shake begun on one screen carries on to the next.
int shakeTotal_ = 0;

// The total wraps down by this much (a multiple of 100) before it would leave
// the range of an int, so the drop every hundred goes on.
constexpr double kShakeTotalWrap = 1000000000.0;

// Above the arrows (10) and the cupcakes (20), so the hand is drawn over both.
constexpr int kHandZ = 30;

// Where the hint hands show the swipes (from low to high) and the shaking.
Vec2 swipeLow() {
    return VisibleRect::getPosition(BakeLayer::kSwipeLow.x, BakeLayer::kSwipeLow.y, kBorderNone,
                                    kBorderNone);
}
Vec2 swipeHigh() {
    return VisibleRect::getPosition(BakeLayer::kSwipeHigh.x, BakeLayer::kSwipeHigh.y, kBorderNone,
                                    kBorderNone);
}

EventDispatcher* dispatcher() {
    return Director::getInstance()->getEventDispatcher();
}

}  // namespace

int BakeLayer::getShakeTotal() {
    return shakeTotal_;
}

Vec2 BakeLayer::dropPlace(int index) {
    // A heap in front of the oven that stays clear of the next button's corner (x from
    // 526, y up to 214 on a 2:3 window); the hint has moved up out of the way.
    const Vec2 places[kCupcakeCount] = {{95, 150},  {440, 232}, {245, 140},
                                        {320, 228}, {395, 152}, {170, 236}};
    // An index outside 0..5 falls back to the first place instead of reading past the table; index
    // 2 gives (245, 140) in the design area.
    Vec2 place = places[index >= 0 && index < kCupcakeCount ? index : 0];
    return VisibleRect::getPosition(place.x, place.y, kBorderNone, kBorderNone);
}

Vec2 BakeLayer::cupCentre(int index) {
    return VisibleRect::getDesignOffset() +
           kCupCentres[index >= 0 && index < kCupcakeCount ? index : 0];
}

Scene* BakeLayer::scene() {
    return Scene::createWithLayer<BakeLayer>();
}

BakeLayer* BakeLayer::create() {
    return makeAutoreleased<BakeLayer>();
}

bool BakeLayer::init() {
    if (!BaseLayer::init())
        return false;
    swipeState_ = kSwipeNone;
    shakeDropCount_ = 0;
    shakeIdx_ = 0;
    touchDropCount_ = 0;
    canShake_ = true;
    setBackground("start/oven.jpg");
    setHint(texts::kBakingHint);
    openInformation(kSwipeInQuestion, kSwipeInDialogTag, texts::kSwipeIntoOven);

    // Registered (as clones) once the first dialog is closed, and on each cupcake.
    touchListener_->setSwallowTouches(true);
    // These handlers serve the screen and the cupcakes alike, since every clone carries them; the
    // event's current target tells which node was touched. They must be set before registerTouches
    // makes the first clone.
    touchListener_->onTouchBegan = [this](Touch* t, Event* e) { return onSwipeTouchBegan(t, e); };
    touchListener_->onTouchMoved = [this](Touch* t, Event* e) { onSwipeTouchMoved(t, e); };
    touchListener_->onTouchEnded = [this](Touch* t, Event* e) { onSwipeTouchEnded(t, e); };
    setTag(kAcceptsUpTag);
    return true;
}

void BakeLayer::openInformation(intptr_t userData, int tag, const char* text) {
    Dialog::open(this, this, {userData, text, 1, tag});
}

void BakeLayer::registerTouches(Node* node) {
    dispatcher()->addEventListenerWithSceneGraphPriority(touchListener_->clone(), node);
}

void BakeLayer::onNegativeClick(void* userData) {
    BaseLayer::onNegativeClick(userData);
    // The pointer carries a plain number, not an address, and must not be dereferenced. Values
    // other than the two information dialogs' are left to the base class.
    switch (reinterpret_cast<intptr_t>(userData)) {
        case kSwipeInQuestion:
            // Registered once, here: this clone also serves the downward swipe, so the other case
            // changes only the tag. Until this point no swipe reaches the screen, although init
            // has already set the accepting tag.
            registerTouches(this);
            arrowTop_ = Sprite::create("ingredient/btn_top.png");
            arrowTop_->setPosition(VisibleRect::getPosition(592, 661, kBorderNone, kBorderNone));
            addChild(arrowTop_, 10, kArrowTopTag);
            HintHand::show(HintHand::Gesture::SwipeUp, this, swipeLow(), swipeHigh(), kHandZ);
            break;
        case kDoneQuestion:
            setTag(kAcceptsDownTag);
            arrowBottom_ = Sprite::create("ingredient/bottom.png");
            arrowBottom_->setPosition(VisibleRect::getPosition(592, 329, kBorderNone, kBorderNone));
            addChild(arrowBottom_, 10, kArrowBottomTag);
            HintHand::show(HintHand::Gesture::SwipeDown, this, swipeHigh(), swipeLow(), kHandZ);
            break;
        default:
            break;
    }
}

// The base runs first and may put up its start-over question for the same key. With an information
// dialog open, the key has to mean "close this" instead, so that question is taken away again
// below.
void BakeLayer::onKeyReleased(int keyCode, Event* event) {
    BaseLayer::onKeyReleased(keyCode, event);
    // An information dialog open: any key closes it, and no start-over question stays.
    for (int tag : {kSwipeInDialogTag, kDoneDialogTag}) {
        Node* dialog = getChildByTag(tag);
        if (!dialog)
            continue;
        // Removing the dialog does not by itself arm the next swipe, so the click its button would
        // send is made by hand. Without it the step would stay stuck with no swipe accepted.
        onNegativeClick(reinterpret_cast<void*>(
            static_cast<intptr_t>(tag == kSwipeInDialogTag ? kSwipeInQuestion : kDoneQuestion)));
        removeChild(dialog, true);
        if (Node* question = getChildByTag(kDialogTag))
            removeChild(question, true);
        return;
    }
}

bool BakeLayer::onSwipeTouchBegan(Touch* touch, Event* event) {
    Node* node = event->getCurrentTarget();
    Size size = node->getContentSize();
    Vec2 local = node->convertToNodeSpace(touch->getLocation());
    // Refusing a touch on a used node keeps the screen deaf while baking and after the pan is out,
    // and a dropped cupcake deaf for good.
    return Rect(0, 0, size.width, size.height).containsPoint(local) && node->getTag() != kUsedTag;
}

void BakeLayer::onSwipeTouchMoved(Touch* touch, Event* event) {
    Vec2 d = touch->getDelta();
    int tag = event->getCurrentTarget()->getTag();
    // The test looks at one move step, not the whole path: steps of 4, 12 and 3 points make a
    // swipe, while a slow drag in steps of 9 does not. A cupcake's tag matches neither direction,
    // so moving on one leaves the state alone.
    if (d.y >= kSwipeStep && tag == kAcceptsUpTag)
        swipeState_ = kSwipeUp;
    if (d.y <= -kSwipeStep && tag == kAcceptsDownTag)
        swipeState_ = kSwipeDown;
}

// Acts on release. For the screen, swipeState_ holds what the moves found, and a touch that made
// no swipe leaves it at a value that neither branch below takes. For a cupcake, the release itself
// is the tap, however the finger moved.
void BakeLayer::onSwipeTouchEnded(Touch*, Event* event) {
    Node* node = event->getCurrentTarget();
    if (node != this) {
        // A cupcake; one dropped by a shake while the finger was on it is left alone.
        int tag = node->getTag();
        if (tag >= kFirstCupcakeTag && tag < kFirstCupcakeTag + kCupcakeCount) {
            // The order matters: startShakeWithIdx ignores a cupcake that is already marked used,
            // so marking it first would keep it in the pan. Tag 12, for example, drops cupcake 2
            // and then becomes kUsedTag.
            startShakeWithIdx(tag);
            node->setTag(kUsedTag);
        }
        return;
    }
    if (swipeState_ == kSwipeUp) {
        HintHand::done(HintHand::Gesture::SwipeUp);
        if (arrowTop_) {
            arrowTop_->removeFromParent();
            arrowTop_ = nullptr;
        }
        startBake();
        setTag(kUsedTag);
        // Moves on from kSwipeUp, so a later release cannot start a second bake.
        swipeState_ = kBaking;
        playEffect("sound/roast.mp3");
    }
    if (swipeState_ == kSwipeDown) {
        HintHand::done(HintHand::Gesture::SwipeDown);
        setTag(kUsedTag);
        if (arrowBottom_) {
            arrowBottom_->removeFromParent();
            arrowBottom_ = nullptr;
        }
        initBakedPan();
        playEffect("sound/open_oven.mp3");
        hintSprite_->setVisible(true);
    }
}

void BakeLayer::showStepHelp() {
    BaseLayer::showStepHelp();
    // The arrows double as the record of the current stage: each exists only from its dialog's
    // closing until its swipe. During baking both are null and cupcakes_ is still empty, so no
    // hand is shown.
    if (arrowTop_) {
        HintHand::remind(HintHand::Gesture::SwipeUp, this, swipeLow(), swipeHigh(), kHandZ);
    } else if (arrowBottom_) {
        HintHand::remind(HintHand::Gesture::SwipeDown, this, swipeHigh(), swipeLow(), kHandZ);
    } else if (!cupcakes_.empty()) {
        Vec2 shakeAt = VisibleRect::getPosition(320, 500, kBorderNone, kBorderNone);
        HintHand::remind(HintHand::Gesture::Shake, this, shakeAt, shakeAt, kHandZ);
    }
}

void BakeLayer::startBake() {
    Sprite* door = Sprite::create("start/oven3.png");
    door->setPosition(VisibleRect::getPosition(320, 480, kBorderNone, kBorderNone));
    door->setScale(1.1f);
    addChild(door, 3);

    // The flavor's own cupcakes, in its cases, rise behind the window.
    Sprite* window = Sprite::create(Config::getFlavorNameOven(0));
    window->setPosition(VisibleRect::getPosition(317, 531, kBorderNone, kBorderNone));
    addChild(window, 4);
    Animation* glow = Animation::create();
    // Three pictures of one second each, against a bake of kBakeSeconds (2): the third comes up
    // about when the done dialog opens.
    for (int stage = 0; stage < 3; ++stage)
        glow->addSpriteFrameWithFile(Config::getFlavorNameOven(stage));
    glow->setDelayPerUnit(1);
    window->runAction(Animate::create(glow));

    runAction(Sequence::create(
        {DelayTime::create(kBakeSeconds), CallFunc::create([this] { stopBake(); })}));
}

void BakeLayer::stopBake() {
    // Cuts off the roasting sound begun with the upward swipe, along with any other effect still
    // playing.
    AudioEngine::getInstance()->stopAllEffects();
    // Hidden until the downward swipe, which shows it again with the text for dropping the
    // cupcakes.
    hintSprite_->setVisible(false);
    // A start-over question may have been opened during the bake; it would otherwise stay up
    // together with the done dialog.
    if (Node* question = getChildByTag(kDialogTag))
        removeChild(question, true);
    openInformation(kDoneQuestion, kDoneDialogTag, texts::kCupcakesDone);
}

void BakeLayer::initBakedPan() {
    // Only a device that can be shaken is asked to be.
    setHint(Device::isShakeAvailable() ? texts::kShakeOrTouchHint : texts::kTouchHint);
    // The cupcakes drop where the hint usually is: it goes up onto the oven's dials.
    hintSprite_->setPosition(VisibleRect::getPosition(320, kPanOutHintY));
    Sprite* pan = Sprite::create("ingredient/pan.png");
    pan->setPosition(VisibleRect::getPosition(320, 510, kBorderNone, kBorderNone));
    // In front of the door (3) and the window (4), behind the cupcakes (20).
    addChild(pan, 8, kPanTag);
    for (int i = 0; i < kCupcakeCount; ++i) {
        Sprite* cupcake = Sprite::create(Config::getFlavorNameBaked());
        cupcake->setPosition(cupCentre(i));
        addChild(cupcake, 20, kFirstCupcakeTag + i);
        registerTouches(cupcake);
        // Added in tag order, so cupcakes_[i] is the one with tag kFirstCupcakeTag + i. Both ways
        // of dropping rely on that match.
        cupcakes_.pushBack(cupcake);
    }
    // Shows shaking over the pan, until the first cupcake drops.
    Vec2 shakeAt = VisibleRect::getPosition(320, 500, kBorderNone, kBorderNone);
    HintHand::show(HintHand::Gesture::Shake, this, shakeAt, shakeAt, kHandZ);
    Device::setAccelerometerEnabled(true);
    dispatcher()->addEventListenerWithSceneGraphPriority(
        EventListenerAcceleration::create(
            [this](Acceleration* a, Event* e) { didAccelerate(a, e); }),
        this);
}

void BakeLayer::didAccelerate(Acceleration* acceleration, Event*) {
    log("acc->x '%f' ,acc->y '%f',acc->z '%f'", acceleration->x, acceleration->y, acceleration->z);
    // A broken sample (not a number, infinite) adds nothing.
    if (!std::isfinite(acceleration->x))
        return;
    double next = shakeTotal_ + 10 * std::fabs(acceleration->x);
    // The remainder keeps the last two digits, because the wrap is a multiple of 100: 1000000040
    // becomes 40.
    if (next >= kShakeTotalWrap)
        next = std::fmod(next, kShakeTotalWrap);
    // The fraction is cut off at each sample: a total of 40 and an x of -1.27 give 52.7, stored as
    // 52. The sign of x plays no part, so left and right count the same.
    shakeTotal_ = static_cast<int>(next);
    if (shakeTotal_ >= 100 && shakeTotal_ % 100 == 0)
        startShake();
}

void BakeLayer::startShake() {
    if (shakeIdx_ >= kCupcakeCount || !canShake_ ||
        static_cast<size_t>(shakeIdx_) >= cupcakes_.size())
        return;
    // The cool-down starts before the cupcake is looked at, so a turn that only passes over a
    // cupcake dropped by touch uses it up too. If cupcake 0 was touched, the first shake just
    // moves shakeIdx_ to 1, and a later one drops cupcake 1.
    canShake_ = false;
    runAction(Sequence::create(
        {DelayTime::create(kShakeCooldown), CallFunc::create([this] { canShake_ = true; })}));
    Sprite* cupcake = cupcakes_[shakeIdx_];
    if (cupcake->getTag() == kUsedTag) {
        ++shakeIdx_;  // dropped by touch already: only its turn passes
        return;
    }
    // Marked before it moves, so a touch during the fall cannot drop and count it again.
    cupcake->setTag(kUsedTag);
    dropCupcake(cupcake, shakeIdx_);
    ++shakeIdx_;
    ++shakeDropCount_;
    // Each cupcake is counted in one of the two counters only, so four touched and two shaken make
    // six. shakeIdx_ would not do here, as it also counts the turns passed over.
    if (shakeDropCount_ + touchDropCount_ == kCupcakeCount)
        showNextButton();
}

void BakeLayer::startShakeWithIdx(int tag) {
    int index = tag - kFirstCupcakeTag;
    if (index < 0 || static_cast<size_t>(index) >= cupcakes_.size())
        return;
    Sprite* cupcake = cupcakes_[index];
    if (cupcake->getTag() == kUsedTag)
        return;
    dropCupcake(cupcake, index);
    ++touchDropCount_;
    if (shakeDropCount_ + touchDropCount_ == kCupcakeCount)
        showNextButton();
}

// Only moves the cupcake and ends the shaking hint; marking it used and counting it are left to
// the callers.
void BakeLayer::dropCupcake(Sprite* cupcake, int index) {
    HintHand::done(HintHand::Gesture::Shake);
    cupcake->runAction(MoveTo::create(kDropSeconds, dropPlace(index)));
    playEffect("sound/drop2.mp3");
}

void BakeLayer::nextBtnClicked() {
    BaseLayer::nextBtnClicked();
    GameMaster::getInstance()->goToStepAfter("BakeLayer");
}
