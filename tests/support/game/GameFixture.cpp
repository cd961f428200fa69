/*
 * Puts shared singletons into a known state around each test. SetUp starts the headless engine,
 * sizes the visible area from its view and resets the services. TearDown ends the engine first and
 * resets again, so a test's round, flavor or names do not reach the next one.
 */
#include "tests/support/game/GameFixture.h"

#include "core/GameMaster.h"
#include "core/VisibleRect.h"
#include "decoration/MakeConfig.h"
#include "engine/app/View.h"
#include "engine/scene/Scene.h"
#include "flow/AppDelegate.h"
#include "flow/GameRound.h"
#include "platform/AdsManager.h"

namespace testsupport {

namespace {

void resetGameServices() {
    GameMaster* master = GameMaster::getInstance();
    master->setRound(&gameRound());
    master->setFlavor(0);
    master->setMakeNode(nullptr);
    MakeConfig* catalogue = MakeConfig::getInstance();
    catalogue->setTypeName(nullptr);
    catalogue->setUnitName(nullptr);
    catalogue->setUnitIconName(nullptr);
    AdsManager::getInstance()->setService(nullptr);  // the offline service
    AdsManager::getInstance()->setDelegate(nullptr);
}

}  // namespace

void GameFixture::SetUp() {
    HeadlessGame::SetUp();
    // A fatal failure in the base only returns from that function, so without this check the view
    // below might not exist.
    if (HasFatalFailure())
        return;
    VisibleRect::setupVisibleRect(director()->getOpenGLView()->getFrameSize(),
                                  AppDelegate::kDesignSize);
    resetGameServices();
}

void GameFixture::TearDown() {
    HeadlessGame::TearDown();
    resetGameServices();
}

engine::Layer* GameFixture::runEmptyScreen() {
    engine::Layer* screen = engine::Layer::create();
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(screen);
    director()->runWithScene(scene);
    frame();
    return screen;
}

}  // namespace testsupport
