#include "platform/KioskMode.h"

#include "core/GameMaster.h"
#include "core/ScreenShape.h"
#include "engine/app/Director.h"
#include "engine/app/View.h"
#include "engine/platform/Device.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Settings.h"
#include "platform/ParentalGate.h"
#include "platform/SystemFunctions.h"

namespace {
constexpr const char* kKioskKey = "kioskMode";

// A page cannot close itself: there, leaving goes back to the splash, and the
// game plays on from its start rather than stopping for good.
void endGame() {
    Analytics::getInstance()->endSession();
    if (engine::Device::canQuit())
        engine::Director::getInstance()->end();
    else
        GameMaster::getInstance()->goToLoadingPage();
}
}  // namespace

KioskMode* KioskMode::getInstance() {
    static auto* instance = new KioskMode();
    return instance;
}

void KioskMode::init() {
    engine::Settings::getInstance()->expectKind(kKioskKey, engine::Settings::Kind::Bool);
}

bool KioskMode::isOn() const {
    return forThisRun_ || engine::Settings::getInstance()->getBoolForKey(kKioskKey, false);
}

void KioskMode::setOn(bool on) {
    forThisRun_ = false;
    engine::Settings::getInstance()->setBoolForKey(kKioskKey, on);
    if (engine::View* view = engine::Director::getInstance()->getOpenGLView()) {
        view->setFullscreen(on);
        ScreenShape::follow();  // laid out for the full screen now, not at the next launch
    }
}

void KioskMode::apply() const {
    engine::View* view = engine::Director::getInstance()->getOpenGLView();
    if (view && isOn())
        view->setFullscreen(true);
}

void KioskMode::leaveGame() {
    if (!isOn()) {
        endGame();
        return;
    }
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (scene && scene->getChildByTag(ParentalGate::kTag))
        return;
    ParentalGate::show(endGame);
}
