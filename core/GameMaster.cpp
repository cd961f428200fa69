/*
 * Turns screen names into scenes and hands them to the director. The goTo methods look a name up
 * in the round, and show() then either pushes the new scene or replaces the whole stack, as the
 * step's entry says. setRound() has to come first, since without a round a lookup only logs a
 * warning.
 */
#include "core/GameMaster.h"

#include <string>
#include <vector>

#include "core/Round.h"
#include "core/ScreenName.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"

GameMaster* GameMaster::getInstance() {
    static auto* instance = new GameMaster();
    return instance;
}

void GameMaster::goToScene(engine::Scene* scene) {
    engine::Director* director = engine::Director::getInstance();
    // The count is tested too, so a scene on the stack that is not running yet is also replaced.
    if (director->getRunningScene() || director->getSceneCount() > 0) {
        // A screen pushed over another (the share screen over decoration) takes
        // the covered one with it: nothing goes back to it after a new start.
        director->replaceAllScenes(scene);
    } else {
        director->runWithScene(scene);
    }
}

namespace {

void show(const Step& step) {
    if (step.entry == Step::Entry::Push)
        engine::Director::getInstance()->pushScene(step.scene());
    else
        GameMaster::getInstance()->goToScene(step.scene());
}

}  // namespace

void GameMaster::goToStep(std::string_view name) {
    const Step* step = round_ ? round_->find(name) : nullptr;
    if (!step) {
        engine::logWarning("GameMaster: no screen named %s", std::string(name).c_str());
        return;
    }
    show(*step);
}

void GameMaster::goToStepAfter(std::string_view name) {
    const Step* step = round_ ? round_->after(name) : nullptr;
    if (!step) {
        engine::logWarning("GameMaster: no step after %s", std::string(name).c_str());
        return;
    }
    show(*step);
}

void GameMaster::goToLoadingPage() {
    goToStep("LoadingPage");
}

void GameMaster::goToHomeLayer() {
    goToStep("HomeLayer");
}

void GameMaster::goToFlavorPickLayer() {
    goToStep("FlavorPickLayer");
}

void GameMaster::goToMixLayer() {
    goToStep("MixLayer");
}

void GameMaster::goToPourLayer() {
    goToStep("PourLayer");
}

void GameMaster::goToBakeLayer() {
    goToStep("BakeLayer");
}

void GameMaster::goToCookDoneLayer() {
    goToStep("CookDoneLayer");
}

void GameMaster::goToDecorationLayer() {
    goToStep("DecorationLayer");
}

void GameMaster::goToShareLayer() {
    goToStep("ShareLayer");
}

void GameMaster::goToFavLayer() {
    goToStep("FavLayer");
}

void GameMaster::goToGrownUpsLayer() {
    goToStep("GrownUpsLayer");
}

// Works in three passes: find the step of each scene on the stack, build all the new scenes, then
// swap them in. Scenes whose name the round does not know are dropped, and if none is known the
// stack stays as it is.
void GameMaster::rebuildScreens() {
    engine::Director* director = engine::Director::getInstance();
    if (!round_)
        return;
    std::vector<const Step*> steps;
    for (size_t i = 0; i < director->getSceneCount(); ++i)
        if (const Step* step = round_->find(screenName(director->getSceneAt(i))))
            steps.push_back(step);
    if (steps.empty())
        return;
    std::vector<engine::Scene*> scenes;
    // The old scenes are still on the stack while the new ones are built, and the flag lets a
    // screen tell this from an ordinary start.
    rebuilding_ = true;
    for (const Step* step : steps)
        scenes.push_back(step->scene());
    rebuilding_ = false;
    // The first scene replaces the stack and the others are pushed in their old order, so
    // decoration with sharing above it comes back the same way round.
    director->replaceAllScenes(scenes.front());
    for (size_t i = 1; i < scenes.size(); ++i)
        director->pushScene(scenes[i]);
}

void GameMaster::goToMoreGame() {
    if (round_ && round_->moreGames)
        round_->moreGames();
}
