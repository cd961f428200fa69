/*
 * Builds the overlay's picture on top of the base class's timing. init() stacks the backdrop, the
 * mascot and a touch blocker, and the end of the greeting is passed to the base through
 * greetingFinished(). That report ends the overlay only when there is no advertisement to wait
 * for.
 */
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
    ArmaturePlayer* greeting = mascot->getAnimation();
    greeting->play(0);
    const ArmatureDefinition* definition = mascot->getDefinition();
    // Stays 0 when the mascot has no definition or movements; the test below then fails and the
    // speed is left alone.
    float seconds = definition && !definition->movements.empty()
                        ? definition->movements[0].duration
                        : 0;
    if (!AdsManager::getInstance()->offersFullScreenAds() && seconds > kNothingToWaitForSeconds)
        greeting->setSpeedScale(seconds / kNothingToWaitForSeconds);
    greeting->setMovementEventCallFunc([this](Armature*, MovementEventType type, const std::string&) {
        if (type == MovementEventType::Complete)
            greetingFinished();
    });
    addChild(mascot);

    auto* blocker = EventListenerTouchOneByOne::create();
    blocker->setSwallowTouches(true);
    // Returning true claims the touch, which swallowing requires.
    blocker->onTouchBegan = [](Touch*, Event*) { return true; };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(blocker,
                                                                                          this);
    return true;
}
