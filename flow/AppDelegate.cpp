#include "flow/AppDelegate.h"

#include "core/AudioController.h"
#include "core/GameMaster.h"
#include "core/ScreenShape.h"
#include "engine/app/Director.h"
#include "engine/app/View.h"
#include "engine/base/Log.h"
#include "flow/GameRound.h"
#include "flow/RoundKeeper.h"
#include "platform/AdsLoadingLayer.h"
#include "platform/AdsManager.h"
#include "platform/KioskMode.h"
#include "share/FavExport.h"
#include "share/FavManager.h"
#include "share/SaveAllPictures.h"

using namespace engine;

AppDelegate::AppDelegate() {
    log("main: application object created");
    GameMaster::getInstance()->setRound(&gameRound());
}

std::string AppDelegate::dataFolderName() const {
    return "cupcake-kitchen";
}

Size AppDelegate::designSize() const {
    return kDesignSize;
}

bool AppDelegate::applicationDidFinishLaunching() {
    Director* director = Director::getInstance();
    if (!director->getOpenGLView()) {
        View* view = View::create("My Game", designSize());
        if (!view)
            return false;
        director->setOpenGLView(view);
    }
    director->setDisplayStats(false);
    // Every store declares the kinds of its settings before any is read: a
    // damaged file is then set aside before anything acted on it.
    FavManager::getInstance()->init();
    SaveAllPictures::getInstance()->init();
    KioskMode::getInstance()->init();
    // Kiosk mode fills the screen first: the game is laid out for the window it has then.
    KioskMode::getInstance()->apply();
    ScreenShape::setUp(designSize());
    director->setAnimationInterval(1.0 / 60);
    AudioController::getInstance()->init();
    if (FavExport::kAvailable) {
        // A copy into Pictures cut off by a kill left its temporary file there.
        std::string pictures = FavExport::picturesFolder();
        if (int removed = FavExport::removeLeftovers(pictures))
            log("main: removed %d unfinished picture copies from %s", removed, pictures.c_str());
    }
    AdsManager::getInstance()->preloadAllAds();
    RoundKeeper::getInstance().start();
    GameMaster::getInstance()->goToLoadingPage();
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    // A phone may kill an app in the background without a word.
    RoundKeeper::getInstance().keepNow();
    Director::getInstance()->stopAnimation();
}

void AppDelegate::applicationWillTerminate() {
    RoundKeeper::getInstance().keepNow();
}

void AppDelegate::applicationWillEnterForeground() {
    Director::getInstance()->startAnimation();
    AdLoadingLayerBase::showLoading<AdsLoadingLayer>(false, nullptr, 0);
}

void AppDelegate::applicationDidChangeFrameSize() {
    ScreenShape::follow();
}

bool AppDelegate::applicationShouldClose() {
    if (!KioskMode::getInstance()->isOn())
        return true;
    KioskMode::getInstance()->leaveGame();
    return false;
}

void AppDelegate::startInKioskMode() {
    KioskMode::getInstance()->startForThisRun();
}
