/*
 * Shows an animated splash and then hands over to the next screen. init() arranges two ways out,
 * the end of the animation and a fallback timer. Both run through moveOnAfter() to goToNextPage(),
 * where leaving_ lets the first one through and drops the rest.
 */
#include "screens/LoadingPage.h"

#include "core/AudioController.h"
#include "core/GameMaster.h"
#include "core/SoundEffect.h"
#include "core/VisibleRect.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/app/Director.h"
#include "engine/audio/AudioEngine.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Armature.h"
#include "engine/scene/ArmatureLibrary.h"
#include "engine/scene/ArmaturePlayer.h"
#include "engine/scene/Scene.h"
#include "platform/SystemFunctions.h"

using namespace engine;

Scene* LoadingPage::scene() {
    return Scene::createWithLayer<LoadingPage>();
}

LoadingPage* LoadingPage::create() {
    return makeAutoreleased<LoadingPage>();
}

bool LoadingPage::init() {
    if (!Layer::init())
        return false;
    addChild(ColorLayer::create({255, 125, 1, 255}, 9999, 9999));

    ArmatureLibrary::getInstance()->addArmatureFileInfo("tavvi/tavvi.ExportJson");
    Armature* splash = Armature::create("tavvi");
    splash->setScale(0.6f);
    VisibleRect::setPosition(splash, 320, 640);
    splash->getAnimation()->play(0);
    addChild(splash);

    playEffect("tavvi/loading.mp3");

    splash->getAnimation()->setMovementEventCallFunc(
        [this](Armature*, MovementEventType type, const std::string&) {
            if (type == MovementEventType::Complete)
                moveOnAfter(0.2f);
        });
    // A greeting that cannot play (or never ends) must not keep the child here.
    bool greets = splash->getAnimation()->getMovementCount() > 0;
    // An animation without movements waits 2.0 + 0.2 = 2.2 seconds; otherwise the limit is 8
    // seconds, which matters if the end of the greeting was not reported before.
    moveOnAfter(greets ? kLongestSplashSeconds : kJingleSeconds + 0.2f);
    return true;
}

void LoadingPage::moveOnAfter(float delay) {
    runAction(
        Sequence::create({DelayTime::create(delay), CallFunc::create([this] { goToNextPage(); })}));
}

void LoadingPage::goToNextPage() {
    // The fallback timer is not cancelled when the greeting ends, so without this check it could
    // start the music and change the scene a second time.
    if (leaving_)
        return;
    leaving_ = true;
    AudioController::getInstance()->playBackGroundMusic();
    GameMaster::getInstance()->goToStepAfter("LoadingPage");
    SystemFunctions().showNewsBlast(kNewsBlastModeDefault);
    Director::getInstance()->getTextureCache()->removeUnusedTextures();
}
