/*
 * Gives game screens their common buttons, hint picture, idle help and questions. init() makes the
 * controls hidden; a screen then reveals what it needs, for example through showNextButton() or
 * setHint(). Button taps arrive in touchEvent(), which acts at once or opens a dialog carrying a
 * question number; onPositiveClick() gets that number back and runs the matching action.
 * hintPicture_ keeps the current hint, so a tap on it, showStepHelp() and a declined question
 * repeat the same line.
 */
#include "ui/BaseLayer.h"

#include "core/GameMaster.h"
#include "core/SoundEffect.h"
#include "core/Texts.h"
#include "core/VisibleRect.h"
#include "core/Voice.h"
#include "engine/app/Director.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/render/TextureCache.h"
#include "platform/AdsLoadingLayer.h"
#include "platform/AdsManager.h"
#include "ui/IdleHelp.h"
#include "ui/TapSparkle.h"

using namespace engine;

namespace {

// These numbers travel through the dialog as its void* user data and are switched on in
// onPositiveClick(), so each must be different.
constexpr intptr_t kHomeQuestion = 101;
constexpr intptr_t kResetQuestion = 102;
constexpr intptr_t kFavoriteQuestion = 103;
constexpr intptr_t kBackKeyQuestion = 105;

}  // namespace

BaseLayer::~BaseLayer() = default;

bool BaseLayer::init() {
    if (!Layer::init())
        return false;
    // Must come before initHintTouch(), which attaches its listener to the hintSprite_ made here.
    initBtn();
    initListener();
    initHintTouch();
    addChild(TapSparkle::create(), kTapSparkleZ);
    IdleHelp::attach(this, [this] { idleHelp(); });
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [this](int code, Event* event) { onKeyReleased(code, event); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys,
                                                                                          this);
    return true;
}

// The tag decides what a tap does, because the buttons made here share touchEvent(), which
// switches on it.
Button* BaseLayer::makeButton(const char* picture, Vec2 anchor, Vec2 position, int tag) {
    Button* button = Button::create(picture, "", "");
    button->setFallbackSize(
        {kButtonSize, kButtonSize});  // still a button if its picture is damaged
    button->setAnchorPoint(anchor);
    button->setPosition(position);
    button->setTouchCallback(
        [this](Ref* sender, TouchEventType type) { touchEvent(sender, type); });
    addChild(button, 99, tag);
    return button;
}

// The bottom positions are raised by the banner's height to stay clear of it; topRight is not.
// Next and more games share one corner, reset and favorites another spot, so showing both of a
// pair would stack them.
void BaseLayer::initBtn() {
    const float band = kBannerHeight;
    const Vec2 bottomRight = VisibleRect::getButtonPosition(kButtonMargin, band + kButtonMargin,
                                                            kBorderRight, kBorderBottom);
    const Vec2 upperRight = VisibleRect::getButtonPosition(kButtonMargin, band + kUpperRow,
                                                           kBorderRight, kBorderBottom);
    const Vec2 bottomLeft = VisibleRect::getButtonPosition(kButtonMargin, band + kButtonMargin,
                                                           kBorderLeft, kBorderBottom);
    const Vec2 topRight =
        VisibleRect::getButtonPosition(kButtonMargin, kButtonMargin, kBorderRight, kBorderTop);
    nextBtn_ = makeButton("start/btn_next.png", {1, 0}, bottomRight, kNextTag);
    homeBtn_ = makeButton("start/btn_home.png", {1, 1}, topRight, kHomeTag);
    resetBtn_ = makeButton("start/btn_reset.png", {1, 0}, upperRight, kResetTag);
    lastBtn_ = makeButton("start/btn_last.png", {0, 0}, bottomLeft, kLastPageTag);
    favBtn_ = makeButton("start/btn_fav_h.png", {1, 0}, upperRight, kFavoritesTag);
    hintSprite_ = Sprite::create();
    hintSprite_->setPosition(VisibleRect::getPosition(320, band + 67));
    addChild(hintSprite_, 99, kHintTag);
    moreGamesBtn_ = makeButton("start/btn_more games_h.png", {1, 0}, bottomRight, kMoreGamesTag);
    for (Node* node : std::initializer_list<Node*>{nextBtn_, resetBtn_, lastBtn_, favBtn_, homeBtn_,
                                                   hintSprite_, moreGamesBtn_}) {
        node->setVisible(false);
    }
}

void BaseLayer::initListener() {
    touchListener_ = EventListenerTouchOneByOne::create();
}

void BaseLayer::initHintTouch() {
    // Does not swallow: a tap on the hint still reaches what lies below it.
    auto* listener = EventListenerTouchOneByOne::create();
    // The touch is converted into the sprite's own space, so the rectangle can start at 0,0
    // wherever the sprite stands. A hidden or empty hint refuses the touch.
    auto touchesHint = [this](Touch* touch) {
        if (!hintSprite_->isVisible() || hintPicture_.empty())
            return false;
        const Size& size = hintSprite_->getContentSize();
        return Rect(0, 0, size.width, size.height)
            .containsPoint(hintSprite_->convertTouchToNodeSpace(touch));
    };
    listener->onTouchBegan = [touchesHint](Touch* touch, Event*) { return touchesHint(touch); };
    // Tested again at the end, so a finger that slid off the hint says nothing.
    listener->onTouchEnded = [this, touchesHint](Touch* touch, Event*) {
        if (touchesHint(touch))
            Voice::sayHint(hintPicture_);
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener, hintSprite_);
}

void BaseLayer::setBackground(const char* path) {
    background_ = VisibleRect::createFullScreenPicture(path ? path : "");
    addChild(background_, 0);
}

// A null path is stored as an empty one, which also makes the hint refuse taps. Without a sprite
// the call does nothing.
void BaseLayer::setHint(const char* path) {
    if (!hintSprite_)
        return;
    hintSprite_->setVisible(true);
    hintPicture_ = path ? path : "";
    hintSprite_->setTexture(hintPicture_);
    Voice::sayHint(hintPicture_);
}

void BaseLayer::showNextButton() {
    nextBtn_->setVisible(true);
    setHint(texts::kTapArrowHint);
}

// A visible next button comes first: it bounces and the arrow hint is said, whatever hintPicture_
// holds.
void BaseLayer::idleHelp() {
    if (nextBtn_->isVisible()) {
        IdleHelp::bounce(nextBtn_);
        Voice::sayHint(texts::kTapArrowHint);
        return;
    }
    showStepHelp();
}

void BaseLayer::showStepHelp() {
    if (hintSprite_->isVisible())
        Voice::sayHint(hintPicture_);
}

void BaseLayer::onEnter() {
    Layer::onEnter();
}

// The texture cache is emptied on each exit, so pictures needed later have to be loaded again.
void BaseLayer::onExit() {
    Layer::onExit();
    TextureCache* cache = Director::getInstance()->getTextureCache();
    cache->removeUnusedTextures();
    cache->removeAllTextures();
}

void BaseLayer::touchEvent(Ref* sender, TouchEventType type) {
    if (type != TouchEventType::Ended)
        return;
    auto* button = dynamic_cast<Button*>(sender);
    if (!button)
        return;
    switch (button->getTag()) {
        case kMoreGamesTag:
            GameMaster::getInstance()->goToMoreGame();
            break;
        case kFavoritesTag:
            openConfirmation(kFavoriteQuestion, texts::kAddToFavorites);
            break;
        case kLastPageTag:
            Director::getInstance()->popScene();
            playEffect("sound/previouspage.mp3");
            // Keeps a second tap, while this screen is still up, from popping another scene.
            button->setEnabled(false);
            break;
        case kNextTag:
            // Hidden before nextBtnClicked() runs, so that if the handler shows the button again,
            // it stays shown.
            button->setVisible(false);
            log("========next clicked======");
            nextBtnClicked();
            playEffect("sound/next.mp3");
            break;
        case kResetTag:
            openConfirmation(kResetQuestion, texts::kReset);
            break;
        case kHomeTag:
            openConfirmation(kHomeQuestion, texts::kStartOver);
            break;
        default:
            break;
    }
}

Dialog* BaseLayer::openConfirmation(intptr_t userData, const char* text) {
    return Dialog::open(this, this, {userData, text});
}

// For example, the reset button opens its question with 102; a yes brings 102 back here and runs
// resetBtnClicked().
void BaseLayer::onPositiveClick(void* userData) {
    switch (reinterpret_cast<intptr_t>(userData)) {
        case kHomeQuestion:
            newOneBtnClicked();
            playEffect("sound/next.mp3");
            break;
        case kResetQuestion:
            resetBtnClicked();
            playEffect("sound/reset.mp3");
            break;
        case kFavoriteQuestion:
            favBtnClicked();
            playEffect("sound/reset.mp3");
            break;
        case kBackKeyQuestion:
            // Has to come before playEffect(), or the new sound would be stopped too.
            AudioEngine::getInstance()->stopAllEffects();
            playEffect("sound/next.mp3");
            // If showLoading() returns false, nothing goes home. Otherwise the move waits for
            // loadingDoneCallback, whose lambda captures nothing and so does not need this layer
            // to be alive.
            if (!AdLoadingLayerBase::showLoading<AdsLoadingLayer>(true, nullptr, 0))
                break;
            AdLoadingLayerBase::loadingDoneCallback = [] {
                GameMaster::getInstance()->goToHomeLayer();
                AdsManager::getInstance()->showAds(kTypeBannerAds);
            };
            break;
        default:
            break;
    }
}

void BaseLayer::onNegativeClick(void*) {
    // The question is gone and the step goes on: its instruction is said again.
    if (hintSprite_->isVisible())
        Voice::sayHint(hintPicture_);
}

// This question shows the same text as the home button's but has its own number: a yes here goes
// home through the loading layer, while the home button's yes calls newOneBtnClicked().
void BaseLayer::onKeyReleased(int keyCode, Event*) {
    Dialog::handleScreenKey(keyCode, {this}, [this] {
        openConfirmation(kBackKeyQuestion, texts::kStartOver)->setFuncType(101);
    });
}
