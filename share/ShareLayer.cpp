#include "share/ShareLayer.h"

#include "core/GameMaster.h"
#include "core/Texts.h"
#include "core/VisibleRect.h"
#include "core/Voice.h"
#include "decoration/MakeLayer.h"
#include "engine/actions/IntervalActions.h"
#include "engine/app/Director.h"
#include "engine/events/Event.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Label.h"
#include "engine/scene/RenderTarget.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "platform/AdsLoadingLayer.h"
#include "platform/AdsManager.h"
#include "platform/SystemFunctions.h"
#include "core/SoundEffect.h"
#include "share/Celebration.h"
#include "share/FavManager.h"
#include "brush/EatScribbleView.h"

using namespace engine;

namespace {

constexpr const char* kBannerPicture = "start/tte.png";
constexpr const char* kPlaySound = "sound/next.mp3";
constexpr int kBannerZ = 2;
constexpr float kBannerClearance = 20;  // beyond the window's edge once the banner has gone
constexpr int kMessageZ = 9999;
constexpr const char* kNotSavedPicture = "start/fav_failed.png";
constexpr float kNotSavedHeight = 0.64f;  // in the popup's height

// The banner at the top of the screen, one share screen being alive at a time.
Sprite* topView_ = nullptr;

}  // namespace

Scene* ShareLayer::scene() {
    return Scene::createWithLayer<ShareLayer>();
}

ShareLayer* ShareLayer::create() {
    return makeAutoreleased<ShareLayer>();
}

ShareLayer::~ShareLayer() {
    if (topView_ && topView_->getParent() == this)
        topView_ = nullptr;
    stopListeningToBites();
}

void ShareLayer::stopListeningToBites() {
    // A screen built again for a new shape has taken the cupcake and listens to it now.
    if (makeLayer_ && makeLayer_->getParent() == this && makeLayer_->getCupcakeLayer())
        makeLayer_->getCupcakeLayer()->setBitten(nullptr);
}

void ShareLayer::onExit() {
    stopListeningToBites();
    BaseLayer::onExit();
}

void ShareLayer::onBite() {
    if (!celebration_ || !makeLayer_ || !makeLayer_->getCupcakeLayer())
        return;
    celebration_->taste();
    if (!celebration_->isAllGone() &&
        makeLayer_->getCupcakeLayer()->leftUneaten() < Celebration::kAllGoneBelow) {
        celebration_->allGone();
        makeLayer_->eatTheRest(kCrumbsFadeSeconds);  // no crumb or sticker left floating
    }
}

bool ShareLayer::init() {
    if (!BaseLayer::init())
        return false;
    moreGamesBtn_->setVisible(SystemFunctions::hasMoreGamesPage());

    // Without a cupcake the screen still works: nothing to bite or to store.
    makeLayer_ = dynamic_cast<MakeLayer*>(GameMaster::getInstance()->getMakeNode());
    if (makeLayer_) {
        makeLayer_->removeFromParentAndCleanup(false);
        addChild(makeLayer_.get());
        // Listened to first: the bites a rebuilt screen takes again come here
        // (and, before the celebration is made, pass), not to the screen it replaces.
        if (EatScribbleView* cupcake = makeLayer_->getCupcakeLayer())
            cupcake->setBitten([this] { onBite(); });
        showCupcake();
    }
    celebration_ = Celebration::create();
    celebration_->setPlay([this] {
        playEffect(kPlaySound);
        newOneBtnClicked();
    });
    addChild(celebration_, kCelebrationZ, kCelebrationTag);

    topView_ = Sprite::create(kBannerPicture);
    topView_->setPosition(VisibleRect::getPosition(320, 860, kBorderNone, kBorderNone));
    addChild(topView_, kBannerZ, kBannerTag);
    setTag(kBannerUpTag);

    touchListener_->setSwallowTouches(false);
    touchListener_->onTouchBegan = [](Touch* touch, Event* event) {
        Node* screen = event ? event->getCurrentTarget() : nullptr;
        if (!screen)
            return false;
        Vec2 point = screen->convertToNodeSpace(touch->getLocation());
        const Size& size = screen->getContentSize();
        return Rect(0, 0, size.width, size.height).containsPoint(point) &&
               screen->getTag() != kBannerGoneTag;
    };
    touchListener_->onTouchEnded = [](Touch*, Event* event) {
        Node* screen = event ? event->getCurrentTarget() : nullptr;
        if (!screen || screen->getTag() != kBannerUpTag)
            return;
        screen->setTag(kBannerGoneTag);
        if (topView_) {
            // Out past the window's left edge, however wide the window is.
            float away = topView_->getBoundingBox().getMaxX() + kBannerClearance;
            topView_->runAction(MoveBy::create(kBannerSeconds, {-away, 0}));
        }
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        touchListener_->clone(), this);
    return true;
}

void ShareLayer::showCupcake() {
    // Built again for a new shape: the cupcake is being eaten still, its bites
    // are taken again on a picture of it for the new shape.
    CupcakeRecord bitten;
    if (GameMaster::getInstance()->isRebuilding()) {
        if (EatScribbleView* cake = makeLayer_->getCupcakeLayer())
            bitten.cakeBites = cake->getBites();
        if (EatScribbleView* items = makeLayer_->getEatLayer())
            bitten.itemBites = items->getBites();
        makeLayer_->resetEatNode();
    }
    makeLayer_->inShareLayer();
    makeLayer_->takeKeptBites(bitten);
}

void ShareLayer::onEnterTransitionDidFinish() {
    BaseLayer::onEnterTransitionDidFinish();
    AdsManager::getInstance()->showAds(kTypeBannerAds);
    lastBtn_->setVisible(true);
    favBtn_->setVisible(true);
    homeBtn_->setVisible(true);
    Voice::say(texts::kBanner);
    celebration_->cheer();
    // Unless the child has started already, or a question is open.
    scheduleOnce(
        [this](float) {
            if (getTag() == kBannerUpTag && !getChildByTag(kDialogTag))
                Voice::say(texts::kBiteLine);
        },
        kBiteLineDelay, "biteLine");
}

void ShareLayer::showStepHelp() {
    Voice::say(texts::kBiteLine);
}

void ShareLayer::favBtnClicked() {
    RenderTarget* shot = screenShot();
    RefPtr<ShareLayer> keep(this);
    // The answer may come after the player has left. The captured reference keeps the screen
    // object alive until then, and isRunning() prevents a dialog from opening on a screen no
    // longer shown.
    FavManager::getInstance()->addFavImage(shot, [keep](bool saved) {
        if (keep->isRunning())
            keep->showFavoriteResult(saved);
    });
}

void ShareLayer::showFavoriteResult(bool saved) {
    // No words for a child who cannot read yet when it failed: the crossed-out heart says it.
    const char* text = saved ? texts::kAddedToFavorites : "";
    Dialog* dialog = Dialog::open(this, this, {kMessageUserData, text, 1, kDialogTag, kMessageZ});
    if (!saved) {
        Node* popup = dialog->getContentLabel()->getParent();
        Sprite* picture = Sprite::create(kNotSavedPicture);
        // Above the ok button, centred on it.
        picture->setPosition(dialog->getMenu()->getPosition().x,
                             popup->getContentSize().height * kNotSavedHeight);
        popup->addChild(picture, 0, kNotSavedTag);
    }
}

RenderTarget* ShareLayer::screenShot() {
    // The whole design area at full size, whatever the window's shape: the
    // picture the gallery's frames are made for.
    Size design = VisibleRect::getDesignSize();
    RenderTarget* target =
        RenderTarget::create(static_cast<int>(design.width), static_cast<int>(design.height));
    // Gives null when no canvas could be made, and a canvas with nothing drawn when there is no
    // cupcake.
    if (!target || !makeLayer_)
        return target;
    Vec2 position = makeLayer_->getPosition();
    target->begin();
    // Drawn at the origin, so that the picture does not depend on where the screen places the
    // cupcake; the old position is put back after the drawing ends.
    makeLayer_->setPosition(0, 0);
    makeLayer_->visit(Director::getInstance()->getRenderer());
    target->end();
    makeLayer_->setPosition(position);
    return target;
}

void ShareLayer::newOneBtnClicked() {
    BaseLayer::newOneBtnClicked();
    // The cupcake is dropped only when the move home is sure to happen.
    if (!AdLoadingLayerBase::showLoading<AdsLoadingLayer>(true, nullptr, 0))
        return;
    GameMaster* master = GameMaster::getInstance();
    if (Node* node = master->getMakeNode())
        node->removeFromParent();
    master->setMakeNode(nullptr);
    // This reference goes last, so the node outlives its removal from the tree and the reset of
    // GameMaster's reference.
    if (makeLayer_) {
        makeLayer_->removeFromParent();
        makeLayer_ = nullptr;
    }
    // Captures nothing from this screen, so it can run after the screen is destroyed.
    AdLoadingLayerBase::loadingDoneCallback = [] {
        GameMaster::getInstance()->goToHomeLayer();
        AdsManager::getInstance()->showAds(kTypeBannerAds);
    };
}
