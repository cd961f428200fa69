/*
 * Checks how long the loading overlay stays up around an advertisement, and what it does to the
 * banner, the director's loop and touches meanwhile. Each test puts the overlay over an empty
 * screen, plays the advertising service's side by reporting a failure, an expansion or a collapse
 * through `ads_`, then counts frames until `current()` is null. Overlay and done callback are
 * reached through static members of `AdLoadingLayerBase`, so they belong to no single test object.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/events/EventDispatcher.h"
#include "engine/scene/Armature.h"
#include "engine/scene/ArmaturePlayer.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "platform/AdsLoadingLayer.h"
#include "platform/AdsManager.h"
#include "platform/ScriptedAdsService.h"
#include "tests/support/game/GameFixture.h"

using namespace engine;

class AdLoadingLayerTest : public testsupport::GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        auto service = std::make_unique<ScriptedAdsService>();
        // The raw pointer has to be taken before the move: the manager owns the service
        // afterwards, and `ads_` is only a way to script it.
        ads_ = service.get();
        AdsManager::getInstance()->setService(std::move(service));
        runEmptyScreen();
    }
    void TearDown() override {
        GameFixture::TearDown();
        AdsManager::getInstance()->setService(nullptr);
    }
    // Shows an overlay whose done callback counts; returns after it is on screen.
    void show(bool crossPromo = false) {
        AdLoadingLayerBase::showLoading<AdsLoadingLayer>(crossPromo, nullptr, 0);
        // The callback is a static slot that is set separately from `showLoading`, but before the
        // first frame runs.
        AdLoadingLayerBase::loadingDoneCallback = [this] { ++done_; };
        frame();
        ASSERT_NE(AdLoadingLayerBase::current(), nullptr);
    }
    // Seconds until the overlay is gone (-1 if it stays past `limit`).
    float secondsUntilGone(float limit = 10) {
        // Time is counted in frames of 1/60 s, so the default limit is 600 frames and a
        // five-second stay returns after about 300. An overlay already gone gives 0.
        for (int frames = 0; frames < limit * 60; ++frames) {
            if (!AdLoadingLayerBase::current())
                return static_cast<float>(frames) / 60;
            frame();
        }
        return -1;
    }
    ScriptedAdsService* ads_ = nullptr;
    int done_ = 0;
};

TEST_F(AdLoadingLayerTest, WithNoAnswerItStaysFiveSecondsAndCallsBackOnce) {
    show();
    EXPECT_EQ(ads_->shown.back(), kTypeInterstitialAds);
    EXPECT_FALSE(ads_->bannerVisible);
    EXPECT_NEAR(secondsUntilGone(), 5, 0.05);
    EXPECT_EQ(done_, 1);
    EXPECT_TRUE(ads_->bannerVisible);
    // The slot is emptied once the callback has run.
    EXPECT_FALSE(AdLoadingLayerBase::loadingDoneCallback);
}

TEST_F(AdLoadingLayerTest, AFailureOrAnExpansionShortensItToThreeSeconds) {
    show(true);
    EXPECT_EQ(ads_->shown.back(), kTypeCrosspromoAds);
    step(1);
    ads_->reportFailed(kTypeCrosspromoAds);
    // One second has passed before the failure, so two remain of the three in total.
    EXPECT_NEAR(secondsUntilGone(), 2, 0.05);
    EXPECT_EQ(done_, 1);
}

TEST_F(AdLoadingLayerTest, AnExpandedAdvertisementStopsTheLoopAndTheFinishWaitsForTheCollapse) {
    show();
    ads_->reportExpanded(kTypeInterstitialAds);
    EXPECT_FALSE(director()->isAnimating());
    EXPECT_TRUE(director()->isPaused());
    // Ten seconds would outlast even the five-second wait, so an overlay still present shows that
    // its time stood still.
    step(10);  // the loop is stopped: nothing moves
    EXPECT_NE(AdLoadingLayerBase::current(), nullptr);
    ads_->reportCollapsed(kTypeInterstitialAds);
    EXPECT_TRUE(director()->isAnimating());
    EXPECT_NEAR(secondsUntilGone(), 3, 0.05);
    EXPECT_EQ(done_, 1);
}

TEST_F(AdLoadingLayerTest, OneOverlayAtATimeAndNoneOverAFullScreenAdvertisement) {
    AdLoadingLayerBase::showLoading<AdsLoadingLayer>(false, nullptr, 0);
    AdLoadingLayerBase::showLoading<AdsLoadingLayer>(false, nullptr, 0);
    frame();
    // The second request came before any frame had run; this one comes with the overlay on screen.
    AdLoadingLayerBase::showLoading<AdsLoadingLayer>(false, nullptr, 0);
    frame();
    int overlays = 0;
    for (Node* child : director()->getRunningScene()->getChildren())
        overlays += dynamic_cast<AdsLoadingLayer*>(child) != nullptr;
    EXPECT_EQ(overlays, 1);
    // Waits out the first overlay; otherwise the null check below would see that one.
    secondsUntilGone();

    ads_->fullScreenShowing = true;
    AdLoadingLayerBase::showLoading<AdsLoadingLayer>(false, nullptr, 0);
    frame();
    EXPECT_EQ(AdLoadingLayerBase::current(), nullptr);
}

TEST_F(AdLoadingLayerTest, TheOverlaySwallowsTouches) {
    int reached = 0;
    auto* below = EventListenerTouchOneByOne::create();
    // Returning true would claim the touch, so the count stays 0 only if the overlay takes it
    // first.
    below->onTouchBegan = [&](Touch*, Event*) { return ++reached, true; };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        below, director()->getRunningScene()->getChildren()[0]);
    show();
    tap(320, 480);
    EXPECT_EQ(reached, 0);
}

// The offline service can never show an advertisement: the overlay lets the
// mascot greet, quicker, and goes within a second.
TEST_F(AdLoadingLayerTest, WithNoAdvertisingServiceItGoesOnceTheMascotHasGreeted) {
    AdsManager::getInstance()->setService(nullptr);
    show();
    Armature* mascot = nullptr;
    // Keeps the first armature found among the children.
    for (Node* child : AdLoadingLayerBase::current()->getChildren())
        mascot = mascot ? mascot : dynamic_cast<Armature*>(child);
    ASSERT_NE(mascot, nullptr);
    EXPECT_EQ(mascot->getAnimation()->getCurrentMovementIndex(), 0);
    float gone = secondsUntilGone();
    // This bound also catches the -1 of an overlay that never leaves, which the upper bound would
    // let through.
    EXPECT_GT(gone, 0.5f) << "the greeting is seen";
    EXPECT_LE(gone, AdLoadingLayerBase::kNothingToWaitForSeconds + 0.05f);
    EXPECT_EQ(done_, 1);
    EXPECT_FALSE(AdLoadingLayerBase::loadingDoneCallback);
}
