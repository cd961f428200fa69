#include "share/ShareLayer.h"

#include "app/GameMaster.h"
#include "app/VisibleRect.h"
#include "app/Voice.h"
#include "decoration/MakeLayer.h"
#include "engine/actions/IntervalActions.h"
#include "engine/app/Director.h"
#include "engine/events/Event.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/render/Renderer.h"
#include "engine/scene/RenderTarget.h"
#include "engine/scene/Scene.h"
#include "platform/AdsLoadingLayer.h"
#include "platform/AdsManager.h"
#include "platform/SystemFunctions.h"
#include "share/FavManager.h"

using namespace engine;

namespace {

constexpr const char* kBannerPicture = "start/tte.png";
constexpr const char* kBannerWords = "Yummy!";  // what the banner says, also spoken
constexpr int kBannerZ = 2;
constexpr int kMessageZ = 9999;

// The banner at the top of the screen, one share screen being alive at a time.
Sprite* topView_ = nullptr;

}  // namespace

Scene* ShareLayer::scene() {
    return Scene::createWithLayer<ShareLayer>();
}

ShareLayer* ShareLayer::create() {
    return makeAutoreleased<ShareLayer>();
}

Sprite* ShareLayer::getTopView() {
    return topView_;
}

ShareLayer::~ShareLayer() {
    if (topView_ && topView_->getParent() == this)
        topView_ = nullptr;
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
        makeLayer_->inShareLayer();
    }

    topView_ = Sprite::create(kBannerPicture);
    topView_->setPosition(VisibleRect::getPosition(320, 860, kBorderNone, kBorderNone));
    addChild(topView_, kBannerZ);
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
        if (topView_)
            topView_->runAction(MoveBy::create(kBannerSeconds, {-800, 0}));
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        touchListener_->clone(), this);
    return true;
}

void ShareLayer::onEnterTransitionDidFinish() {
    BaseLayer::onEnterTransitionDidFinish();
    AdsManager::getInstance()->showAds(kTypeBannerAds);
    lastBtn_->setVisible(true);
    favBtn_->setVisible(true);
    homeBtn_->setVisible(true);
    Voice::say(kBannerWords);
}

void ShareLayer::favBtnClicked() {
    RenderTarget* shot = screenShot();
    FavManager::getInstance()->addFavImage(shot);
    Dialog* dialog = Dialog::create({408, 227}, reinterpret_cast<void*>(kMessageUserData), 1);
    dialog->setContentText("Your cupcake has been added to your favorite!");
    dialog->setPositiveBtnText("");
    dialog->setNegativeBtnText("");
    dialog->setCallback(this);
    dialog->setAnchorPoint({0, 0});
    dialog->setPosition(VisibleRect::getPosition(0, 0, kBorderLeft, kBorderBottom));
    addChild(dialog, kMessageZ, kDialogTag);
}

RenderTarget* ShareLayer::screenShot() {
    Director* director = Director::getInstance();
    Size visible = director->getVisibleSize();
    RenderTarget* target =
        RenderTarget::create(static_cast<int>(visible.width), static_cast<int>(visible.height));
    if (!target || !makeLayer_)
        return target;
    Scene* running = director->getRunningScene();
    Vec2 sceneAnchor = running ? running->getAnchorPoint() : Vec2(0.5f, 0.5f);
    target->begin();
    makeLayer_->setScale(kShotScale);
    makeLayer_->setAnchorPoint({0, 0});
    makeLayer_->visit(director->getRenderer());
    target->end();
    makeLayer_->setScale(1);
    makeLayer_->setAnchorPoint(sceneAnchor);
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
    if (makeLayer_) {
        makeLayer_->removeFromParent();
        makeLayer_ = nullptr;
    }
    AdLoadingLayerBase::loadingDoneCallback = [] {
        GameMaster::getInstance()->goToHomeLayer();
        AdsManager::getInstance()->showAds(kTypeBannerAds);
    };
}
