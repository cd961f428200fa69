/*
 * Moves the game between screens through the director's scene stack. The steps of the game go
 * through goToScene, which empties the stack, while the share, favorites and grown-ups' screens
 * are pushed on top and can return to what they cover.
 */
#include "app/GameMaster.h"

#include "decoration/DecorationLayer.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "platform/SystemFunctions.h"
#include "screens/BakeLayer.h"
#include "screens/CookDoneLayer.h"
#include "screens/FlavorPickLayer.h"
#include "screens/GrownUpsLayer.h"
#include "screens/HomeLayer.h"
#include "screens/LoadingPage.h"
#include "screens/MixLayer.h"
#include "screens/PourLayer.h"
#include "share/FavLayer.h"
#include "share/ShareLayer.h"

GameMaster* GameMaster::getInstance() {
    static auto* instance = new GameMaster();
    return instance;
}

void GameMaster::goToScene(engine::Scene* scene) {
    engine::Director* director = engine::Director::getInstance();
    // runWithScene is kept for an empty director. The count also catches a scene that is on the
    // stack while none is running yet.
    if (director->getRunningScene() || director->getSceneCount() > 0) {
        // A screen pushed over another (the share screen over decoration) takes
        // the covered one with it: nothing goes back to it after a new start.
        director->replaceAllScenes(scene);
    } else {
        director->runWithScene(scene);
    }
}

void GameMaster::goToLoadingPage() {
    goToScene(LoadingPage::scene());
}

void GameMaster::goToHomeLayer() {
    goToScene(HomeLayer::scene());
}

void GameMaster::goToFlavorPickLayer() {
    goToScene(FlavorPickLayer::scene());
}

void GameMaster::goToMixLayer() {
    goToScene(MixLayer::scene());
}

void GameMaster::goToPourLayer() {
    goToScene(PourLayer::scene());
}

void GameMaster::goToBakeLayer() {
    goToScene(BakeLayer::scene());
}

void GameMaster::goToCookDoneLayer() {
    goToScene(CookDoneLayer::scene());
}

void GameMaster::goToDecorationLayer() {
    goToScene(DecorationLayer::scene());
}

void GameMaster::goToShareLayer() {
    // Goes round goToScene on purpose, as that would discard the decoration screen beneath.
    // GameMaster does not own the make node, so it cannot keep the cupcake alive by itself.
    engine::Director::getInstance()->pushScene(ShareLayer::scene());
}

void GameMaster::goToFavLayer() {
    engine::Director::getInstance()->pushScene(FavLayer::scene());
}

void GameMaster::goToGrownUpsLayer() {
    engine::Director::getInstance()->pushScene(GrownUpsLayer::scene());
}

void GameMaster::goToMoreGame() {
    // The scene stack is left untouched, so the current screen stays in place.
    SystemFunctions().showMoreGame();
}
