/*
 * Turns each request for a screen into a new scene and hands it to the engine's Director, which
 * holds the scene stack. The steps of the game go through goToScene, which replaces the whole
 * stack, while sharing, favorites and the grown-ups' corner are pushed on top of it.
 * rebuildScreens reads that stack and has sceneLike choose each replacement by the class of the
 * scene's first child. A screen therefore survives a rebuild only if its layer is that first child
 * and sceneLike has a branch for it.
 */
#include "app/GameMaster.h"

#include <vector>

#include "decoration/DecorationLayer.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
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

namespace {

// A new scene of the kind `scene` shows (the class of its first child), or null
// for one that is not built again.
engine::Scene* sceneLike(engine::Scene* scene) {
    // A null or childless scene leaves `layer` null; every cast below then yields null and the
    // result is null too.
    engine::Node* layer =
        scene && scene->getChildrenCount() > 0 ? scene->getChildren()[0] : nullptr;
    if (dynamic_cast<LoadingPage*>(layer))
        return LoadingPage::scene();
    if (dynamic_cast<HomeLayer*>(layer))
        return HomeLayer::scene();
    if (dynamic_cast<FlavorPickLayer*>(layer))
        return FlavorPickLayer::scene();
    if (dynamic_cast<MixLayer*>(layer))
        return MixLayer::scene();
    if (dynamic_cast<PourLayer*>(layer))
        return PourLayer::scene();
    if (dynamic_cast<BakeLayer*>(layer))
        return BakeLayer::scene();
    if (dynamic_cast<CookDoneLayer*>(layer))
        return CookDoneLayer::scene();
    // The current make layer is handed to the new scene, where a plain scene() would be given
    // none.
    if (dynamic_cast<DecorationLayer*>(layer))
        return DecorationLayer::sceneKeeping(DecorationLayer::getMakeLayer());
    if (dynamic_cast<FavLayer*>(layer))
        return FavLayer::scene();
    if (dynamic_cast<GrownUpsLayer*>(layer))
        return GrownUpsLayer::scene();
    return nullptr;  // the share screen: its cupcake goes back to the decoration beneath
}

}  // namespace

GameMaster* GameMaster::getInstance() {
    static auto* instance = new GameMaster();
    return instance;
}

void GameMaster::goToScene(engine::Scene* scene) {
    engine::Director* director = engine::Director::getInstance();
    // Only with no running scene and an empty stack is there nothing to replace, as at the first
    // call.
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
    engine::Director::getInstance()->pushScene(ShareLayer::scene());
}

void GameMaster::goToFavLayer() {
    engine::Director::getInstance()->pushScene(FavLayer::scene());
}

void GameMaster::goToGrownUpsLayer() {
    engine::Director::getInstance()->pushScene(GrownUpsLayer::scene());
}

// All replacements are built before the stack changes, since the loop still reads the old scenes
// by index. With decoration and share stacked, `fresh` holds one scene and the share screen drops
// out; with home and favorites it holds two, home replacing the stack and favorites pushed over
// it.
void GameMaster::rebuildScreens() {
    engine::Director* director = engine::Director::getInstance();
    std::vector<engine::Scene*> fresh;
    for (size_t i = 0; i < director->getSceneCount(); ++i) {
        if (engine::Scene* scene = sceneLike(director->getSceneAt(i)))
            fresh.push_back(scene);
    }
    // Nothing could be built again, so the stack stays as it is; front() needs at least one
    // element.
    if (fresh.empty())
        return;
    director->replaceAllScenes(fresh.front());
    for (size_t i = 1; i < fresh.size(); ++i)
        director->pushScene(fresh[i]);
}

void GameMaster::goToMoreGame() {
    SystemFunctions().showMoreGame();
}
