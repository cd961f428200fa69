/*
 * Follows the splash from its first frame to the home screen: the jingle is the first effect
 * started while no music has begun, a tap and a key press leave the page up, and by the time home
 * is running the background music is playing.
 */
#include <gtest/gtest.h>

#include "core/GameMaster.h"
#include "core/VisibleRect.h"
#include "engine/audio/AudioEngine.h"
#include "screens/HomeLayer.h"
#include "screens/LoadingPage.h"
#include "tests/support/game/GameFixture.h"

using namespace engine;

class LoadingPageTest : public testsupport::GameFixture {};

TEST_F(LoadingPageTest, TheSplashPlaysItsJingleThenTheMusicStartsAndHomeFollows) {
    GameMaster::getInstance()->goToLoadingPage();
    frame();
    ASSERT_NE(runningLayer<LoadingPage>(), nullptr);
    AudioEngine* audio = AudioEngine::getInstance();
    // Stops the test here if nothing was played, since front() on an empty list is undefined.
    ASSERT_FALSE(audio->startedEffects().empty());
    EXPECT_EQ(audio->startedEffects().front(), "tavvi/loading.mp3");
    EXPECT_TRUE(audio->startedMusic().empty());

    tap(320, 480);  // touches do nothing here
    key(6);
    EXPECT_NE(runningLayer<LoadingPage>(), nullptr);

    EXPECT_TRUE(runUntil([this] { return runningLayer<HomeLayer>() != nullptr; }, 6));
    ASSERT_FALSE(audio->startedMusic().empty());
    EXPECT_EQ(audio->startedMusic().back(), "sound/funny-sunny-day.mp3");
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
}
