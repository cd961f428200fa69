/*
 * Drives a small screen built on BaseLayer through real taps and key presses, then checks which
 * hooks ran and what is on stage. The test screen overrides four hooks and appends a word for
 * each, so one list shows both which ran and in what order. Confirming buttons take two steps: a
 * press opens a dialog under BaseLayer::kDialogTag, and only an answer to it can reach a hook.
 * Frames are stepped by hand, so scene changes are checked after a frame has run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/VisibleRect.h"
#include "engine/audio/AudioEngine.h"
#include "engine/events/Event.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Menu.h"
#include "platform/AdLoadingLayerBase.h"
#include "screens/HomeLayer.h"
#include "tests/support/Nodes.h"
#include "tests/support/game/GameFixture.h"
#include "ui/BaseLayer.h"

using namespace engine;

namespace {

// A step screen that records which hooks ran.
class StepScreen : public BaseLayer {
  public:
    static StepScreen* create() { return makeAutoreleased<StepScreen>(); }
    // Notes whether the button is still visible at the moment of the call. That is how a test can
    // tell hiding before the hook from hiding after it.
    void nextBtnClicked() override {
        hooks.push_back(nextBtn_->isVisible() ? "next (shown)" : "next");
    }
    void resetBtnClicked() override { hooks.push_back("reset"); }
    void favBtnClicked() override { hooks.push_back("fav"); }
    void newOneBtnClicked() override { hooks.push_back("new one"); }
    std::vector<std::string> hooks;
};

}  // namespace

class BaseLayerTest : public testsupport::GameFixture {
  protected:
    // The base fixture is set up first because director() and frame() belong to it. The scene
    // holds the screen as its child, so screen_ is a plain pointer that is good only while that
    // scene lives.
    void SetUp() override {
        GameFixture::SetUp();
        screen_ = StepScreen::create();
        Scene* scene = Scene::create();
        scene->addChild(screen_);
        director()->runWithScene(scene);
        frame();
    }
    // The buttons start hidden, so this shows the button before tapping it. A test can press one
    // without first bringing the screen to the state that would reveal it.
    void press(Node* node) {
        node->setVisible(true);
        tapNode(node);
    }
    // Answers the open question with yes (index 1) or no (index 0).
    void answer(size_t index) {
        // The dialog is looked up anew on each call, so a press or key must have opened one just
        // before.
        answerDialog(screen_->getChildByTag(BaseLayer::kDialogTag), index);
    }
    StepScreen* screen_ = nullptr;
};

TEST_F(BaseLayerTest, EverythingIsHiddenAtCreationAndRawTouchesAreOff) {
    for (Node* node : std::initializer_list<Node*>{
             testsupport::childByTag<engine::Button>(screen_, BaseLayer::kNextTag),
             testsupport::childByTag<engine::Button>(screen_, BaseLayer::kResetTag),
             testsupport::childByTag<engine::Button>(screen_, BaseLayer::kLastPageTag),
             testsupport::childByTag<engine::Button>(screen_, BaseLayer::kFavoritesTag),
             testsupport::childByTag<engine::Button>(screen_, BaseLayer::kHomeTag),
             testsupport::childByTag<engine::Button>(screen_, BaseLayer::kMoreGamesTag),
             testsupport::childByTag<engine::Sprite>(screen_, BaseLayer::kHintTag)}) {
        EXPECT_FALSE(node->isVisible());
    }
    EXPECT_FALSE(screen_->getTouchListener()->isRegistered());
    EXPECT_EQ(testsupport::childByTag<engine::Button>(screen_, BaseLayer::kNextTag)->getTag(), 206);
    // Anchor (1, 0) is the lower right corner, so the button reaches left and up from (630, 110).
    EXPECT_EQ(
        testsupport::childByTag<engine::Button>(screen_, BaseLayer::kNextTag)->getAnchorPoint(),
        Vec2(1, 0));
    EXPECT_EQ(testsupport::childByTag<engine::Button>(screen_, BaseLayer::kNextTag)->getPosition(),
              Vec2(630, 110));
    EXPECT_EQ(testsupport::childByTag<engine::Button>(screen_, BaseLayer::kHomeTag)->getPosition(),
              Vec2(630, 950));
    EXPECT_EQ(testsupport::childByTag<engine::Sprite>(screen_, BaseLayer::kHintTag)->getPosition(),
              Vec2(320, 167));
}

TEST_F(BaseLayerTest, NextHidesItselfBeforeTheHookAndPlaysItsSound) {
    press(testsupport::childByTag<engine::Button>(screen_, BaseLayer::kNextTag));
    // If the button were hidden after the hook, the entry would read "next (shown)" and this would
    // fail.
    EXPECT_EQ(screen_->hooks, std::vector<std::string>{"next"});
    EXPECT_FALSE(
        testsupport::childByTag<engine::Button>(screen_, BaseLayer::kNextTag)->isVisible());
    EXPECT_EQ(AudioEngine::getInstance()->startedEffects().back(), "sound/next.mp3");
}

TEST_F(BaseLayerTest, EachConfirmationCallsOnlyItsHook) {
    press(testsupport::childByTag<engine::Button>(screen_, BaseLayer::kHomeTag));
    answer(1);
    press(testsupport::childByTag<engine::Button>(screen_, BaseLayer::kResetTag));
    answer(1);
    press(testsupport::childByTag<engine::Button>(screen_, BaseLayer::kFavoritesTag));
    answer(1);
    press(testsupport::childByTag<engine::Button>(screen_, BaseLayer::kFavoritesTag));
    answer(0);
    // Home, confirmed, gives "new one". Four questions leave three entries because the last one,
    // the second favorites question, was answered no.
    EXPECT_EQ(screen_->hooks, (std::vector<std::string>{"new one", "reset", "fav"}));
}

TEST_F(BaseLayerTest, BackClosesAnOpenQuestionSilentlyThenAsksToStartOver) {
    press(testsupport::childByTag<engine::Button>(screen_, BaseLayer::kResetTag));
    key(kKeyBack);
    EXPECT_EQ(screen_->getChildByTag(BaseLayer::kDialogTag), nullptr);
    EXPECT_TRUE(screen_->hooks.empty());
    // The same key now finds no question open, so it opens one itself.
    key(kKeyBack);
    auto* dialog = static_cast<Dialog*>(screen_->getChildByTag(BaseLayer::kDialogTag));
    // Stops here on null, as the next line reads through the pointer.
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getFuncType(), 101);
}

TEST_F(BaseLayerTest, StartingOverGoesHomeOnlyWhenTheOverlayIsDone) {
    key(kKeyBack);
    answer(1);
    frame();
    ASSERT_NE(AdLoadingLayerBase::current(), nullptr);
    // One frame after the yes, the overlay is up but the old screen still runs. Home may come only
    // later, within the limit given to runUntil.
    EXPECT_EQ(runningLayer<StepScreen>(), screen_);
    EXPECT_TRUE(runUntil([this] { return runningLayer<HomeLayer>() != nullptr; }, 6));
}

TEST_F(BaseLayerTest, LastPagePopsOnceAndLeavingEmptiesTheTextureCache) {
    Scene* top = Scene::create();
    RefPtr<StepScreen> pushed = StepScreen::create();  // kept past the pop to look at it
    top->addChild(pushed.get());
    director()->pushScene(top);
    frame();
    // The press asks for the pop, and the frame after it lets the director carry it out. Only then
    // is the first screen the running one again.
    press(testsupport::childByTag<engine::Button>(pushed.get(), BaseLayer::kLastPageTag));
    frame();
    EXPECT_EQ(runningLayer<StepScreen>(), screen_);
    // The button is left disabled, which keeps a second tap from popping the screen below as well.
    EXPECT_FALSE(testsupport::childByTag<engine::Button>(pushed.get(), BaseLayer::kLastPageTag)
                     ->isEnabled());
    EXPECT_EQ(AudioEngine::getInstance()->startedEffects().back(), "sound/previouspage.mp3");
    // The pushed screen left the stage and emptied the cache; nothing is loaded since.
    EXPECT_EQ(director()->getTextureCache()->count(), 0u);
}
