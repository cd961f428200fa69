/*
 * Tests the home screen: play, the exit question, the sound switch, the falling logo, and two
 * fingers on two buttons at once. The fixture opens the screen and keeps it in home_. Play puts up
 * an overlay and changes the scene only later, so these tests let time run before they look at the
 * result. Where a brief wrong turn would not show in the final screen, a scene change observer
 * records it.
 */
#include <gtest/gtest.h>

#include "core/AudioController.h"
#include "core/GameMaster.h"
#include "core/VisibleRect.h"
#include "engine/audio/AudioEngine.h"
#include "engine/events/Event.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/Device.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Settings.h"
#include "platform/AdLoadingLayerBase.h"
#include "screens/FlavorPickLayer.h"
#include "screens/HomeLayer.h"
#include "screens/LoadingPage.h"
#include "share/FavLayer.h"
#include "tests/support/game/GameFixture.h"

using namespace engine;

class HomeLayerTest : public testsupport::GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        AudioController::getInstance()->init();
        GameMaster::getInstance()->goToHomeLayer();
        frame();
        home_ = runningLayer<HomeLayer>();
        ASSERT_NE(home_, nullptr);
    }
    HomeLayer* home_ = nullptr;
};

TEST_F(HomeLayerTest, PlayTwiceGoesThroughOneOverlayAndMovesOnOnce) {
    int flavorPicks = 0;
    // Counts the entries into the flavor screen: two in a row would end on the same screen as one.
    director()->setSceneChangeObserver([&flavorPicks](Scene* scene) {
        if (scene->getChildrenCount() > 0 &&
            dynamic_cast<FlavorPickLayer*>(scene->getChildren()[0]))
            ++flavorPicks;
    });
    step(2.5f);  // the logo has landed; the play button pulses
    tapNode(home_->getChildByTag(HomeLayer::kPlayTag));
    tapNode(home_->getChildByTag(HomeLayer::kPlayTag));
    frame();
    ASSERT_NE(AdLoadingLayerBase::current(), nullptr);
    EXPECT_EQ(AudioEngine::getInstance()->startedEffects().back(), "sound/start.mp3");
    EXPECT_TRUE(runUntil([] { return AdLoadingLayerBase::current() == nullptr; }, 6));
    // Leaves time for a second move, if the second tap started one, before the count is read.
    step(1);
    EXPECT_NE(runningLayer<FlavorPickLayer>(), nullptr);
    EXPECT_EQ(flavorPicks, 1);
}

TEST_F(HomeLayerTest, BackAsksToExitAndAnyKeyClosesTheQuestion) {
    key(kKeyBack);
    ASSERT_NE(home_->getChildByTag(HomeLayer::kDialogTag), nullptr);
    // A second back press closes the question instead of putting another one on top.
    key(kKeyBack);
    EXPECT_EQ(home_->getChildByTag(HomeLayer::kDialogTag), nullptr);
    key(kKeyBack);
    key(120);
    EXPECT_EQ(home_->getChildByTag(HomeLayer::kDialogTag), nullptr);
    key(120);  // no question up: other keys do nothing
    EXPECT_EQ(home_->getChildByTag(HomeLayer::kDialogTag), nullptr);
}

TEST_F(HomeLayerTest, NoKeepsTheGameAndYesEndsIt) {
    key(kKeyBack);
    // Button 0 is no and button 1 is yes.
    answerDialog(home_->getChildByTag(HomeLayer::kDialogTag), 0);
    EXPECT_FALSE(director()->isEnding());
    EXPECT_EQ(runningLayer<HomeLayer>(), home_);

    key(kKeyBack);
    answerDialog(home_->getChildByTag(HomeLayer::kDialogTag), 1);
    EXPECT_TRUE(director()->isEnding());
}

// A browser page cannot close itself: yes goes back to the splash and the game
// plays on (a stopped frame loop would leave a page that no longer answers).
TEST_F(HomeLayerTest, WhereTheAppCannotQuitYesGoesBackToTheSplash) {
    Device::setCanQuit(false);
    key(kKeyBack);
    answerDialog(home_->getChildByTag(HomeLayer::kDialogTag), 1);
    frame();
    // Device is shared by the whole test program, so the ability to quit is put back as soon as
    // the answer has been handled.
    Device::setCanQuit(true);
    EXPECT_FALSE(director()->isEnding());
    EXPECT_NE(runningLayer<LoadingPage>(), nullptr);
    // The splash leads on to a home screen of its own, so home_ is not compared here.
    EXPECT_TRUE(runUntil([this] { return runningLayer<HomeLayer>() != nullptr; }, 10));
}

TEST_F(HomeLayerTest, TheSoundSwitchTogglesAndIsRemembered) {
    tapNode(home_->getChildByTag(AudioController::kAudioChannel));
    // With a default of true, a false result can only be a stored value.
    EXPECT_FALSE(Settings::getInstance()->getBoolForKey("audioStatus", true));
    EXPECT_EQ(AudioEngine::getInstance()->getEffectsVolume(), 0);
    tapNode(home_->getChildByTag(AudioController::kAudioChannel));
    EXPECT_TRUE(Settings::getInstance()->getBoolForKey("audioStatus"));
    EXPECT_EQ(AudioEngine::getInstance()->getBackgroundMusicVolume(), 1);
}

TEST_F(HomeLayerTest, TheLogoDropsAndBouncesToItsPlace) {
    Node* logo = nullptr;
    for (Node* child : home_->getChildren()) {
        // The logo is recognised by its layer and by its start above y 1000, so this search has to
        // run before the time step that lets it fall.
        if (child->getLocalZOrder() == 0 && child->getPositionY() > 1000)
            logo = child;
    }
    ASSERT_NE(logo, nullptr);
    step(2);
    EXPECT_EQ(logo->getPosition(), Vec2(320, 800));
}

// Two fingers on play and favorites, down in one frame and up in one frame,
// in either order of the events: whichever wins, every button works after it.
TEST_F(HomeLayerTest, PlayAndFavoritesTogetherLeaveEveryButtonWorking) {
    for (bool playFirst : {true, false}) {
        SCOPED_TRACE(playFirst ? "play first" : "favorites first");
        // Rebuilds the whole fixture for each order, so the second round starts on a fresh home
        // screen and a fresh home_.
        TearDown();
        SetUp();
        step(2.5f);
        Vec2 play = home_->getChildByTag(HomeLayer::kPlayTag)->getPosition();
        Vec2 fav = home_->getChildByTag(HomeLayer::kFavoritesTag)->getPosition();
        EventDispatcher* touches = director()->getEventDispatcher();
        // The number is both the finger's id and the button: 0 is play and 1 is favorites. With
        // favorites first, the calls are (1, fav) and then (0, play).
        int first = playFirst ? 0 : 1;
        for (auto dispatch :
             {&EventDispatcher::dispatchTouchBegan, &EventDispatcher::dispatchTouchEnded}) {
            (touches->*dispatch)(first, first == 0 ? play : fav);
            (touches->*dispatch)(1 - first, first == 0 ? fav : play);
            // Runs after both fingers' events, so the two touches fall into the same frame.
            frame();
        }
        step(6);
        // Either button may win. If the gallery opened, going back must show the same home screen
        // with no overlay, and play must still work from there.
        if (auto* gallery = runningLayer<FavLayer>()) {
            tapNode(gallery->getChildByTag(FavLayer::kBackBtnTag));
            step(0.5f);
            ASSERT_EQ(runningLayer<HomeLayer>(), home_);
            EXPECT_EQ(AdLoadingLayerBase::current(), nullptr) << "an overlay came back";
            tapNode(home_->getChildByTag(HomeLayer::kPlayTag));
            step(6);
        }
        EXPECT_NE(runningLayer<FlavorPickLayer>(), nullptr);
    }
}

// A finger held on favorites while another taps play lifts after the overlay
// came: the move to play happens and the gallery never opens over it.
TEST_F(HomeLayerTest, FavoritesLiftedUnderPlaysOverlayDoesNotInterruptIt) {
    bool galleryOpened = false;
    director()->setSceneChangeObserver([&galleryOpened](Scene* scene) {
        // Sets a flag at any scene change, as a gallery shown for a moment would be missed by the
        // final check.
        if (dynamic_cast<FavLayer*>(scene->getChildren()[0]))
            galleryOpened = true;
    });
    Vec2 fav = home_->getChildByTag(HomeLayer::kFavoritesTag)->getPosition();
    // This finger has id 1 and stays down through the tap on play.
    touchDown(fav.x, fav.y, 1);
    tapNode(home_->getChildByTag(HomeLayer::kPlayTag));
    frame();
    ASSERT_NE(AdLoadingLayerBase::current(), nullptr);
    // Lifts over the favorites button while the overlay is up, which must not count as a tap on
    // it.
    touchUp(fav.x, fav.y, 1);
    step(6);
    EXPECT_FALSE(galleryOpened);
    EXPECT_NE(runningLayer<FlavorPickLayer>(), nullptr);
}
