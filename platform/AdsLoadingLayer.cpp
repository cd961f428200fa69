#include "platform/AdsLoadingLayer.h"

#include "core/VisibleRect.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Armature.h"
#include "engine/scene/ArmatureLibrary.h"
#include "engine/scene/ArmaturePlayer.h"

using namespace engine;

AdsLoadingLayer* AdsLoadingLayer::create() {
    return makeAutoreleased<AdsLoadingLayer>();
}

bool AdsLoadingLayer::init() {
    if (!AdLoadingLayerBase::init())
        return false;
    addChild(ColorLayer::create({255, 125, 1, 255}, 9999, 9999));

    ArmatureLibrary::getInstance()->addArmatureFileInfo("tavvi/tavvi.ExportJson");
    Armature* mascot = Armature::create("tavvi");
    mascot->setScale(0.6f);
    VisibleRect::setPosition(mascot, 320, 640);
    mascot->getAnimation()->play(0);
    addChild(mascot);

    auto* blocker = EventListenerTouchOneByOne::create();
    blocker->setSwallowTouches(true);
    blocker->onTouchBegan = [](Touch*, Event*) { return true; };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(blocker,
                                                                                          this);
    return true;
}
