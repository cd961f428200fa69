/*
 * Puts together the title screen and routes its input. init() builds the background, logo and
 * buttons, speaks a line, and hooks up the idle reminder and the back key. Taps meet in
 * touchEvent(), which tells the buttons apart by tag, while the padlock has its own handler that
 * times a hold. The continue button doubles as state: its presence under kContinueTag decides the
 * spoken line and what the reminder bounces. Play is switched off once a round is starting, and
 * onEnter() switches it on again.
 */
#include "screens/HomeLayer.h"

#include <optional>
#include <string>

#include "core/AudioController.h"
#include "core/Config.h"
#include "core/GameMaster.h"
#include "core/KeptRound.h"
#include "core/SoundEffect.h"
#include "core/Texts.h"
#include "core/VisibleRect.h"
#include "core/Voice.h"
#include "platform/KioskMode.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/app/Director.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/events/Event.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "platform/AdsLoadingLayer.h"
#include "platform/AdsManager.h"
#include "platform/KioskMode.h"
#include "platform/ParentalGate.h"
#include "platform/SystemFunctions.h"
#include "platform/ParentalGate.h"
#include "ui/IdleHelp.h"
#include "ui/TapSparkle.h"

using namespace engine;

namespace {
constexpr intptr_t kExitQuestion = 101;
constexpr float kContinueSize = 150;
constexpr float kCupcakeScale = 0.72f;  // the flavor's 160-unit icon inside the 150-unit button
constexpr float kArrowScale = 0.45f;
constexpr int kTapSparkleZ = 1000;  // over the buttons and the logo
}

Scene* HomeLayer::scene() {
    return Scene::createWithLayer<HomeLayer>();
}

HomeLayer* HomeLayer::create() {
    return makeAutoreleased<HomeLayer>();
}

bool HomeLayer::init() {
    if (!Layer::init())
        return false;
    // The buttons come first: line() looks for the continue button, so speaking before this call
    // would give the plain line even with a round on offer.
    initWithUI();
    addChild(TapSparkle::create(), kTapSparkleZ);
    Voice::say(line());
    // A child who waits: play (or the cupcake to continue) jumps and the line is said again.
    IdleHelp::attach(this, [this] {
        // Looked up when the reminder fires and not captured, since pressing play removes the
        // offer.
        Node* offer = getChildByTag(kContinueTag);
        IdleHelp::bounce(offer ? offer : getChildByTag(kPlayTag));
        Voice::say(line());
    });
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [this](int code, Event* event) { onKeyReleased(code, event); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys,
                                                                                          this);
    return true;
}

void HomeLayer::initWithUI() {
    initBackground();
    initButton();
}

void HomeLayer::initBackground() {
    addChild(VisibleRect::createFullScreenPicture("start/start bg.jpg"), 0);

    Sprite* logo = Sprite::create("start/logo.png");
    // Starts at 1400, drops 600 in one second to rest at 800, then hops twice on the spot, 40
    // units high.
    logo->setPosition(VisibleRect::getPosition(320, 1400));
    addChild(logo, 0);
    logo->runAction(
        Sequence::create({MoveBy::create(1, {0, -600}), JumpBy::create(1, {0, 0}, 40, 2)}));
}

Button* HomeLayer::addButton(const char* picture, Vec2 at, float size, int tag) {
    Button* button = Button::create(picture);
    button->setFallbackSize({size, size});  // still a button if its picture is damaged
    button->setPosition(VisibleRect::getPosition(at.x, at.y));
    button->setTouchCallback(
        [this](Ref* sender, TouchEventType type) { touchEvent(sender, type); });
    addChild(button, 20, tag);
    return button;
}

void HomeLayer::initButton() {
    Button* play = addButton("start/btn_play.png", kPlayAt, 200, kPlayTag);
    // One beat lasts a second: half up to 1.2, half back to 1.0. Both scales are absolute, so the
    // size does not drift however long it repeats.
    play->runAction(RepeatForever::create(
        Sequence::create({ScaleTo::create(0.5f, 1.2f), ScaleTo::create(0.5f, 1.0f)})));
    if (SystemFunctions::hasMoreGamesPage())
        addButton("start/btn_more games.png", kMoreGamesAt, 150, kMoreGamesTag);
    // AudioController makes this button, so it gets neither a tag nor the touchEvent() callback
    // here.
    Button* sound = AudioController::getInstance()->initWithAudioBtn();
    sound->setPosition(VisibleRect::getPosition(kSoundSwitchAt.x, kSoundSwitchAt.y));
    addChild(sound, 20);
    addButton("start/btn_fav.png", kFavoritesAt, 150, kFavoritesTag);
    addGrownUpsButton();
    // The test is on the optional and not on the number in it, so a kept flavor of 0 still gets
    // its button.
    if (std::optional<int> kept = KeptRound::getInstance().offeredFlavor())
        addContinueButton(*kept);
}

const char* HomeLayer::line() const {
    return getChildByTag(kContinueTag) ? texts::kContinueLine : texts::kHomeLine;
}

void HomeLayer::addContinueButton(int flavor) {
    Vec2 at = SystemFunctions::hasMoreGamesPage() ? kContinueAboveMoreGamesAt : kContinueAt;
    Button* button = addButton("start/btn_continue.png", at, kContinueSize, kContinueTag);
    const Size& size = button->getContentSize();
    const std::string name = Config::getFlavorName(flavor);
    Sprite* cupcake = Sprite::create("flavor/" + name + "/" + name + "_icon.png");
    // 160 * 0.72 is about 115 units, which leaves a rim of some 17 units around the icon on a
    // 150-unit button.
    cupcake->setScale(kCupcakeScale);
    cupcake->setPosition(size.width / 2, size.height / 2);
    button->addChild(cupcake, 1);
    // The arrow of the steps' next button says "go on" without words.
    Sprite* arrow = Sprite::create("start/btn_next.png");
    arrow->setScale(kArrowScale);
    arrow->setPosition(size.width * 0.86f, size.height * 0.14f);
    button->addChild(arrow, 2);
    button->runAction(RepeatForever::create(
        Sequence::create({ScaleTo::create(0.6f, 1.08f), ScaleTo::create(0.6f, 1.0f)})));
}

// A small, faded padlock in the top corner: held for two seconds it opens the
// parental gate, and then the grown-ups' corner. A tap does nothing.
void HomeLayer::addGrownUpsButton() {
    // Not made with addButton(), because a hold needs the start of the press as well, and
    // touchEvent() ignores everything but its end.
    Button* padlock = Button::create("grownups/btn_padlock.png");
    padlock->setFallbackSize({72, 72});  // still there if its picture is damaged
    padlock->setPosition(VisibleRect::getPosition(kGrownUpsAt.x, kGrownUpsAt.y));
    padlock->setOpacity(150);
    padlock->setTouchCallback([this](Ref* sender, TouchEventType type) {
        grownUpsTouched(static_cast<Button*>(sender), type);
    });
    addChild(padlock, 20, kGrownUpsTag);
}

// The growing and the timer take the same two seconds, so the padlock reaches 1.3 just as the gate
// opens. Moved falls into neither branch, so a trembling finger keeps its hold; lifting or
// cancelling drops the timer and restores the size. Once the gate has opened, the release finds
// the timer spent and merely resets the button.
void HomeLayer::grownUpsTouched(Button* button, TouchEventType type) {
    constexpr const char* kHoldKey = "grownUpsHold";
    if (type == TouchEventType::Began) {
        button->runAction(ScaleTo::create(kGrownUpsHold, 1.3f));
        scheduleOnce(
            [button](float) {
                // Reset before the gate opens, since the release of the finger may no longer reach
                // the padlock after that.
                button->stopAllActions();
                button->setScale(1);
                ParentalGate::show([] { GameMaster::getInstance()->goToGrownUpsLayer(); });
            },
            kGrownUpsHold, kHoldKey);
    } else if (type != TouchEventType::Moved) {
        unschedule(kHoldKey);
        button->stopAllActions();
        button->setScale(1);
    }
}

void HomeLayer::onEnter() {
    Layer::onEnter();
    // Back from the gallery: a move to play that the gallery interrupted was
    // cancelled, so play works again.
    if (Node* play = getChildByTag(kPlayTag))
        static_cast<Button*>(play)->setTouchEnabled(true);
    AdsManager::getInstance()->removeAds(kTypeBannerAds);
}

void HomeLayer::onExit() {
    Layer::onExit();
    Director::getInstance()->getTextureCache()->removeUnusedTextures();
}

void HomeLayer::touchEvent(Ref* sender, TouchEventType type) {
    if (type != TouchEventType::Ended)
        return;
    auto* button = dynamic_cast<Button*>(sender);
    if (!button)
        return;
    switch (button->getTag()) {
        case kPlayTag:
            // Asked first, because the steps below give the kept round up: when this returns
            // false, that round, its button and play stay as they were.
            if (!AdLoadingLayerBase::showLoading<AdsLoadingLayer>(false, nullptr, 0))
                break;
            button->setTouchEnabled(false);
            // A new round: the one kept from before is given up.
            if (Node* offer = getChildByTag(kContinueTag))
                offer->removeFromParent();
            KeptRound::getInstance().decline();
            // Runs when the loading overlay is done, at a moment this layer does not control, so
            // it captures nothing and goes through the singletons.
            AdLoadingLayerBase::loadingDoneCallback = [] {
                GameMaster::getInstance()->goToStepAfter("HomeLayer");
                AdsManager::getInstance()->showAds(kTypeBannerAds);
            };
            playEffect("sound/start.mp3");
            break;
        case kContinueTag:
            button->setTouchEnabled(false);
            // Play pressed in the same moment would start another round over this one.
            if (auto* play = dynamic_cast<Button*>(getChildByTag(kPlayTag)))
                play->setTouchEnabled(false);
            playEffect("sound/start.mp3");
            KeptRound::getInstance().resume();
            break;
        case kMoreGamesTag:
            GameMaster::getInstance()->goToMoreGame();
            break;
        case kFavoritesTag:
            GameMaster::getInstance()->goToFavLayer();
            break;
        default:
            break;
    }
}

void HomeLayer::onKeyReleased(int keyCode, Event*) {
    Dialog::handleScreenKey(keyCode, {this}, [this] {
        Dialog::open(this, this, {kExitQuestion, texts::kExit, 2, kDialogTag, 9999, 101});
    });
}

void HomeLayer::onPositiveClick(void* userData) {
    // The question's number went into the dialog as user data and comes back disguised as a
    // pointer; an answer to another question is ignored.
    if (reinterpret_cast<intptr_t>(userData) != kExitQuestion)
        return;
    KioskMode::getInstance()->leaveGame();
}

void HomeLayer::onNegativeClick(void*) {}
