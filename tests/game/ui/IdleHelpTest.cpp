#include "ui/IdleHelp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/AudioController.h"
#include "core/GameMaster.h"
#include "engine/audio/AudioEngine.h"
#include "engine/ui/Button.h"
#include "screens/BakeLayer.h"
#include "screens/CookDoneLayer.h"
#include "screens/MixLayer.h"
#include "tests/support/Nodes.h"
#include "tests/support/game/GameFixture.h"
#include "ui/BaseLayer.h"
#include "ui/Dialog.h"
#include "ui/HintHand.h"

using namespace engine;

namespace {

size_t timesSaid(const std::string& line) {
    const auto& started = AudioEngine::getInstance()->startedEffects();
    return static_cast<size_t>(std::count(started.begin(), started.end(), line));
}

const std::string kAddIngredients = "voice/add_ingredients.mp3";
const std::string kTapArrow = "voice/tap_the_arrow.mp3";

}  // namespace

// Idle help on the step screens, on the fixture's fixed clock (seconds pass in frames).
class IdleHelpTest : public testsupport::GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        GameMaster::getInstance()->setFlavor(1);
        HintHand::resetAll();
    }
    template <class T>
    T* go(void (GameMaster::*to)()) {
        (GameMaster::getInstance()->*to)();
        frame();
        AudioEngine::getInstance()->clearStartedSounds();
        return runningLayer<T>();
    }
    // The mixing screen with its first hand done, so that only idle help brings one back.
    MixLayer* mixingWithTheHandDone() {
        HintHand::done(HintHand::Gesture::DragIngredient);
        return go<MixLayer>(&GameMaster::goToMixLayer);
    }
};

// The step is not done: after six still seconds its hand and its line come
// back; a touch starts the wait again.
TEST_F(IdleHelpTest, AnUndoneStepBringsBackItsHandAndLine) {
    MixLayer* mix = mixingWithTheHandDone();
    ASSERT_NE(mix, nullptr);
    ASSERT_EQ(HintHand::shown(HintHand::Gesture::DragIngredient), nullptr);
    step(5);
    tap(320, 900);  // a touch on nothing still counts
    step(5);
    EXPECT_EQ(timesSaid(kAddIngredients), 0u) << "helped although the child touched";
    step(1.2f);
    EXPECT_EQ(timesSaid(kAddIngredients), 1u);
    HintHand* hand = HintHand::shown(HintHand::Gesture::DragIngredient);
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->getParent(), mix);
    EXPECT_EQ(hand->getPosition(), MixLayer::kFlourAt);  // the first ingredient still out
    step(6);
    EXPECT_EQ(HintHand::shown(HintHand::Gesture::DragIngredient), nullptr) << "a reminder goes";
}

// The step is done: next bounces and "Tap the arrow" is said.
TEST_F(IdleHelpTest, ADoneStepBouncesNextAndSaysItsLine) {
    CookDoneLayer* tray = go<CookDoneLayer>(&GameMaster::goToCookDoneLayer);
    ASSERT_NE(tray, nullptr);
    auto* next = testsupport::childByTag<Button>(tray, BaseLayer::kNextTag);
    ASSERT_TRUE(next->isVisible());
    Vec2 rest = next->getPosition();
    step(IdleHelp::kIdleSeconds + 0.2f);
    EXPECT_EQ(timesSaid(kTapArrow), 1u);
    EXPECT_GT(next->getPositionY(), rest.y) << "next does not bounce";
    step(1);
    EXPECT_EQ(next->getPosition(), rest) << "next is back in its place";
}

// At most every twelve seconds, a few times a screen; never while a finger
// is down or a question is open; with the sound off the hand still shows.
TEST_F(IdleHelpTest, HelpIsSpacedCountedAndHeldBackByFingersAndQuestions) {
    MixLayer* mix = mixingWithTheHandDone();
    step(IdleHelp::kIdleSeconds + 0.1f);
    EXPECT_EQ(timesSaid(kAddIngredients), 1u);
    step(IdleHelp::kRepeatSeconds - 1);
    EXPECT_EQ(timesSaid(kAddIngredients), 1u) << "helped again too soon";
    step(1.1f);
    EXPECT_EQ(timesSaid(kAddIngredients), 2u);
    step(IdleHelp::kRepeatSeconds * 4);
    EXPECT_EQ(timesSaid(kAddIngredients), size_t(IdleHelp::kMaxTimes));

    // A new screen helps again, but not while a finger rests on it.
    mix = go<MixLayer>(&GameMaster::goToMixLayer);
    touchDown(320, 900);
    step(IdleHelp::kIdleSeconds * 2);
    EXPECT_EQ(timesSaid(kAddIngredients), 0u);
    touchUp(320, 900);

    // Nor over a question: the back key's.
    key(6);
    ASSERT_NE(mix->getChildByTag(Dialog::kTag), nullptr);
    AudioEngine::getInstance()->clearStartedSounds();
    step(IdleHelp::kIdleSeconds * 2);
    EXPECT_EQ(timesSaid(kAddIngredients), 0u);
    key(6);  // closes it
    ASSERT_EQ(mix->getChildByTag(Dialog::kTag), nullptr);
    step(IdleHelp::kIdleSeconds - 1);
    EXPECT_EQ(timesSaid(kAddIngredients), 0u) << "helped at once after the question";

    // With the sound switch off the line is silent, and the hand still shows.
    AudioController::getInstance()->muteAudio(AudioController::kAudioChannel);
    step(1.1f);
    EXPECT_EQ(AudioEngine::getInstance()->getSpeechVolume(), 0);
    EXPECT_NE(HintHand::shown(HintHand::Gesture::DragIngredient), nullptr);
    AudioController::getInstance()->resumAudio(AudioController::kAudioChannel);
}

// Baking: the hand that comes back is the swipe the oven waits for.
TEST_F(IdleHelpTest, TheOvenBringsBackTheSwipeItWaitsFor) {
    HintHand::done(HintHand::Gesture::SwipeUp);
    BakeLayer* bake = go<BakeLayer>(&GameMaster::goToBakeLayer);
    ASSERT_NE(bake, nullptr);
    step(0.1f);
    answerDialog(bake->getChildByTag(BakeLayer::kSwipeInDialogTag), 0);
    ASSERT_EQ(HintHand::shown(HintHand::Gesture::SwipeUp), nullptr);
    step(IdleHelp::kIdleSeconds + 0.1f);
    EXPECT_NE(HintHand::shown(HintHand::Gesture::SwipeUp), nullptr);
    EXPECT_EQ(HintHand::shown(HintHand::Gesture::SwipeDown), nullptr);
}
