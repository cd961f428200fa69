#include "decoration/MakeLayer.h"

#include <string>

#include "app/Config.h"
#include "decoration/MakeConfig.h"
#include "engine/app/Director.h"
#include "engine/audio/AudioEngine.h"
#include "engine/events/Event.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/scene/ParticleEmitter.h"
#include "utils/Scribble/CandyScribbleView.h"
#include "utils/Scribble/EatScribbleView.h"

using namespace engine;

namespace {

constexpr const char* kDefaultBackground = "start/background.jpg";
constexpr const char* kParticleFile = "rain.plist";
constexpr const char* kAddSound = "sound/add.mp3";
constexpr int kCakeZ = 1;
constexpr int kFirstCoatingZ = 2;
constexpr int kFrostingZ = 3;
constexpr int kLaterCoatingZ = 3;
constexpr int kItemInEatLayerZ = 2;

// The coating the player paints; a child of the composition's cupcake layer.
CandyScribbleView* scribbleLayer_ = nullptr;

EventDispatcher* dispatcher() {
    return Director::getInstance()->getEventDispatcher();
}

}  // namespace

MakeLayer* MakeLayer::create() {
    return makeAutoreleased<MakeLayer>();
}

CandyScribbleView* MakeLayer::getScribbleLayer() {
    return scribbleLayer_;
}

MakeLayer::~MakeLayer() {
    // The coating view dies with its composition: nobody may reach it afterwards.
    if (scribbleLayer_ && cupcakeLayer_ &&
        scribbleLayer_->getParent() == cupcakeLayer_->getShowLayer())
        scribbleLayer_ = nullptr;
}

bool MakeLayer::init() {
    if (!Layer::init())
        return false;
    dragListener_ = EventListenerTouchOneByOne::create();
    dragListener_->setSwallowTouches(true);
    dragListener_->onTouchBegan = [](Touch* touch, Event* event) {
        Node* item = event ? event->getCurrentTarget() : nullptr;
        if (!item)
            return false;
        Vec2 point = item->convertTouchToNodeSpace(touch);
        const Size& size = item->getContentSize();
        return Rect(0, 0, size.width, size.height).containsPoint(point);
    };
    dragListener_->onTouchMoved = [](Touch* touch, Event* event) {
        if (Node* item = event ? event->getCurrentTarget() : nullptr)
            item->setPosition(item->getPosition() + touch->getDelta());
    };
    dragListener_->onTouchEnded = [](Touch*, Event*) {};
    showDefaultBackground();
    showDefaultUnit();
    return true;
}

void MakeLayer::showDefaultBackground() {
    if (background_)
        return;
    background_ = Sprite::create(kDefaultBackground);
    background_->setPosition(320, 480);
    addChild(background_, kBackgroundZ);
}

void MakeLayer::showDefaultUnit() {
    cupcakeLayer_ = EatScribbleView::create();
    addChild(cupcakeLayer_, kCupcakeZ);
    Sprite* cake = Sprite::create(Config::getFlavorNameDec());
    cake->setPosition(kCakePosition);
    cupcakeLayer_->getShowLayer()->addChild(cake, kCakeZ);
    addCoatingView(kFirstCoatingZ);
    addFrostingSprite();
    Sprite* skin = Sprite::create(Config::getFlavorNameSkin());
    skin->setPosition(kCakePosition);
    addChild(skin, kSkinZ);
}

void MakeLayer::showDefaultDecorationUnit() {
    eatLayer_ = EatScribbleView::create();
    addChild(eatLayer_, kEatLayerZ);
}

CandyScribbleView* MakeLayer::addCoatingView(int z) {
    scribbleLayer_ = CandyScribbleView::create();
    cupcakeLayer_->getShowLayer()->addChild(scribbleLayer_, z);
    return scribbleLayer_;
}

void MakeLayer::addFrostingSprite() {
    frosting_ = Sprite::create();
    frosting_->setPosition(kFrostingPosition);
    cupcakeLayer_->getShowLayer()->addChild(frosting_, kFrostingZ);
}

void MakeLayer::updateUnit(const char* imageName) {
    String* typeName = MakeConfig::getInstance()->getTypeName();
    const std::string type = typeName ? typeName->value() : "";
    const std::string path = "decoration/" + type + "/" + (imageName ? imageName : "");
    if (scribbleLayer_)
        scribbleLayer_->forbidScribble();

    if (type == "backgrounds") {
        if (background_)
            background_->setTexture(path);
        return;
    }
    if (type == "frosting") {
        if (scribbleLayer_) {
            scribbleLayer_->removeFromParent();
            scribbleLayer_ = nullptr;
        }
        if (frosting_) {
            frosting_->setTexture(path);
            frosting_->setOpacity(kPreviewOpacity);
        }
        addCoatingView(kLaterCoatingZ)->updateScribble(path);
        scribbleLayer_->openScribble();
    } else if (type == "specialty") {
        addItem(path, this, kSpecialtyZ);
    } else if (eatLayer_) {
        addItem(path, eatLayer_->getShowLayer(), kItemInEatLayerZ);
    }
    AudioEngine::getInstance()->playEffect(kAddSound, false, 1.0f, 0, 1.0f);
}

void MakeLayer::addItem(const std::string& path, Node* parent, int z) {
    Sprite* item = Sprite::create(path);
    item->setPosition(kNewItemPosition);
    parent->addChild(item, z);
    registerDrag(item);
    decorations_.pushBack(item);
    if (ParticleEmitter* rain = ParticleEmitter::create(kParticleFile)) {
        rain->setPosition(kNewItemPosition);
        rain->setAutoRemoveOnFinish(true);  // the burst goes once its sparkles are gone
        addChild(rain, kParticleZ);
    }
}

void MakeLayer::registerDrag(Sprite* item) {
    dispatcher()->addEventListenerWithSceneGraphPriority(dragListener_->clone(), item);
}

void MakeLayer::reset() {
    if (background_)
        background_->setTexture(kDefaultBackground);
    resetEatNode();
    for (size_t i = 0; i < decorations_.size(); ++i)
        decorations_[i]->removeFromParent();
    decorations_.clear();
    if (frosting_) {
        frosting_->removeFromParent();
        frosting_ = nullptr;
    }
    if (scribbleLayer_)
        scribbleLayer_->removeFromParent();
    addCoatingView(kFirstCoatingZ);
    addFrostingSprite();
}

void MakeLayer::setPreviewVisible(bool visible) {
    if (frosting_)
        frosting_->setVisible(visible);
}

void MakeLayer::unitShow() {
    forbidMove();
    if (scribbleLayer_)
        scribbleLayer_->forbidScribble();
    setPreviewVisible(false);
}

void MakeLayer::backToDecLayer() {
    resetEatNode();
    allowMove();
    if (scribbleLayer_)
        scribbleLayer_->openScribble();
    setPreviewVisible(true);
}

void MakeLayer::inShareLayer() {
    if (scribbleLayer_)
        scribbleLayer_->forbidScribble();
    forbidMove();
    allowEat();
    setPreviewVisible(false);
}

void MakeLayer::allowEat() {
    setPreviewVisible(false);
    if (cupcakeLayer_)
        cupcakeLayer_->allowEat();
    if (eatLayer_)
        eatLayer_->allowEat();
}

void MakeLayer::resetEatNode() {
    if (cupcakeLayer_)
        cupcakeLayer_->forbidEat();
    if (eatLayer_)
        eatLayer_->forbidEat();
}

void MakeLayer::forbidMove() {
    for (size_t i = 0; i < decorations_.size(); ++i)
        dispatcher()->removeEventListenersForTarget(decorations_[i]);
}

void MakeLayer::allowMove() {
    // Never two listeners on one item, even when moving is allowed twice in a row.
    forbidMove();
    for (size_t i = 0; i < decorations_.size(); ++i)
        registerDrag(decorations_[i]);
}
