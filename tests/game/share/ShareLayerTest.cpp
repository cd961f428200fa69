#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "app/GameMaster.h"
#include "app/VisibleRect.h"
#include "decoration/DecorationLayer.h"
#include "decoration/MakeConfig.h"
#include "decoration/MakeLayer.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/ParticleEmitter.h"
#include "engine/scene/RenderTarget.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Menu.h"
#include "platform/AdLoadingLayerBase.h"
#include "screens/HomeLayer.h"
#include "share/ShareLayer.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/LogCapture.h"
#include "utils/Scribble/EatScribbleView.h"

using namespace engine;

class ShareLayerTest : public testsupport::HeadlessGame {
  protected:
    void SetUp() override {
        HeadlessGame::SetUp();
        VisibleRect::setupVisibleRect({640, 960}, {640, 960});
        GameMaster::getInstance()->setFlavor(5);
        GameMaster::getInstance()->goToDecorationLayer();
        frame();
        decoration_ = runningLayer<DecorationLayer>();
        ASSERT_NE(decoration_, nullptr);
        make_ = DecorationLayer::getMakeLayer();
        MakeConfig::getInstance()->setTypeName(String::create("sprinkles"));
        make_->updateUnit("sprinkles01.png");
        make_->backToDecLayer();
        // The particles' random sparkles would change the pixels the tests compare.
        for (Node* child :
             std::vector<Node*>(make_->getChildren().begin(), make_->getChildren().end())) {
            if (dynamic_cast<ParticleEmitter*>(child))
                child->removeFromParent();
        }
        step(0.3f);
        goToShare();
    }

    // Presses next on the decoration screen and waits out the overlay.
    void goToShare() {
        press(decoration_->getNextBtn());
        ASSERT_TRUE(runUntil([this] { return runningLayer<ShareLayer>() != nullptr; }, 7));
        share_ = runningLayer<ShareLayer>();
        frame();
    }
    void press(Node* node) {
        Size size = node->getContentSize();
        Vec2 centre = node->convertToWorldSpace({size.width / 2, size.height / 2});
        tap(centre.x, centre.y);
    }
    // Taps button `index` of the open dialog (the only one, or 1 for yes).
    void answer(size_t index) {
        auto* dialog = static_cast<Dialog*>(share_->getChildByTag(BaseLayer::kDialogTag));
        ASSERT_NE(dialog, nullptr);
        press(dialog->getMenu()->getChildren()[index]);
        step(0.3f);
    }
    int eatSounds() const {
        const auto& effects = AudioEngine::getInstance()->startedEffects();
        return static_cast<int>(std::count(effects.begin(), effects.end(), "sound/eat.mp3"));
    }

    DecorationLayer* decoration_ = nullptr;
    MakeLayer* make_ = nullptr;
    ShareLayer* share_ = nullptr;
};

TEST_F(ShareLayerTest, TakesTheCupcakeOverForEatingUnderTheBanner) {
    EXPECT_EQ(share_->getMakeLayer(), make_);
    EXPECT_EQ(make_->getParent(), share_);
    EXPECT_TRUE(make_->getCupcakeLayer()->isEating());
    EXPECT_TRUE(make_->getEatLayer()->isEating());
    ASSERT_NE(ShareLayer::getTopView(), nullptr);
    EXPECT_EQ(ShareLayer::getTopView()->getPosition(), Vec2(320, 860));
    EXPECT_EQ(share_->getTag(), 121);
    // This build names no more-games page, so its button is not shown.
    EXPECT_FALSE(share_->getMoreGamesBtn()->isVisible());
    EXPECT_TRUE(share_->getLastBtn()->isVisible());
    EXPECT_TRUE(share_->getFavBtn()->isVisible());
    EXPECT_TRUE(share_->getHomeBtn()->isVisible());
    EXPECT_FALSE(share_->getNextBtn()->isVisible());
}

TEST_F(ShareLayerTest, TheBannerLeavesOnceAndLaterTouchesStillBite) {
    AudioEngine::getInstance()->clearStartedSounds();
    tap(320, 450);
    EXPECT_EQ(share_->getTag(), 123);
    EXPECT_EQ(eatSounds(), 1);  // both eating views bite, with one sound
    step(2.1f);
    EXPECT_EQ(ShareLayer::getTopView()->getPosition(), Vec2(-480, 860));
    tap(320, 500);
    step(2.1f);
    EXPECT_EQ(ShareLayer::getTopView()->getPosition(), Vec2(-480, 860));
    EXPECT_EQ(eatSounds(), 2);
}

TEST_F(ShareLayerTest, EachAdditionStoresTheCupcakeAsBittenSoFarAndSaysSo) {
    RenderTarget* before = share_->screenShot();
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(before->getPixelsWide(), 640);
    EXPECT_EQ(before->getPixelsHigh(), 960);
    Color4B cake = before->readPixel(64, 90);  // the design point (320, 450) at a fifth
    EXPECT_GT(cake.a, 0);
    EXPECT_EQ(before->readPixel(300, 500).a, 0);  // outside the small picture
    EXPECT_EQ(make_->getScale(), 1.f);
    EXPECT_EQ(make_->getAnchorPoint(), Vec2(0.5f, 0.5f));

    tap(320, 450);
    EXPECT_NE(share_->screenShot()->readPixel(64, 90), cake);

    for (int round = 0; round < 2; ++round) {
        press(share_->getFavBtn());
        answer(1);
        auto* message = static_cast<Dialog*>(share_->getChildByTag(BaseLayer::kDialogTag));
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->getMenu()->getChildren().size(), 1u);
        answer(0);
        EXPECT_EQ(share_->getChildByTag(BaseLayer::kDialogTag), nullptr);
    }
    frame();
    EXPECT_TRUE(std::filesystem::exists(dataDir() + "favImage_0.png"));
    EXPECT_TRUE(std::filesystem::exists(dataDir() + "favImage_1.png"));
    EXPECT_EQ(runningLayer<ShareLayer>(), share_);  // the answer changes nothing else
}

TEST_F(ShareLayerTest, LastPageGivesTheCupcakeBackUneatenAndNextShowsANewBanner) {
    tap(320, 450);
    press(share_->getLastBtn());
    ASSERT_TRUE(runUntil([this] { return runningLayer<DecorationLayer>() == decoration_; }, 1));
    frame();
    EXPECT_EQ(make_->getParent(), decoration_);
    EXPECT_EQ(make_->getLocalZOrder(), -1);
    EXPECT_FALSE(make_->getCupcakeLayer()->isEating());
    Sprite* item = make_->getDecorations()[0];
    drag({200, 300}, {260, 340}, 4);
    EXPECT_EQ(item->getPosition(), Vec2(260, 340));

    step(0.3f);
    goToShare();
    EXPECT_EQ(share_->getTag(), 121);
    EXPECT_EQ(ShareLayer::getTopView()->getPosition(), Vec2(320, 860));
    EXPECT_EQ(make_->getParent(), share_);
}

TEST_F(ShareLayerTest, HomeAfterYesDropsTheCupcakeAndGoesHomeAfterTheOverlay) {
    press(share_->getHomeBtn());
    answer(1);
    EXPECT_EQ(share_->getMakeLayer(), nullptr);
    EXPECT_EQ(GameMaster::getInstance()->getMakeNode(), nullptr);
    EXPECT_EQ(make_->getParent(), nullptr);
    frame();
    EXPECT_NE(AdLoadingLayerBase::current(), nullptr);
    EXPECT_TRUE(runUntil([this] { return runningLayer<HomeLayer>() != nullptr; }, 7));
}

// A second finger confirms home while the first holds last page and lifts
// after: the move home happens, and no half-dropped cupcake is shown.
TEST_F(ShareLayerTest, LastPageHeldWhileHomeIsConfirmedStillGoesHome) {
    Node* last = share_->getLastBtn();
    Vec2 held = last->convertToWorldSpace(
        {last->getContentSize().width / 2, last->getContentSize().height / 2});
    touchDown(held.x, held.y, 1);
    press(share_->getHomeBtn());
    answer(1);
    touchUp(held.x, held.y, 1);
    EXPECT_TRUE(runUntil([this] { return runningLayer<HomeLayer>() != nullptr; }, 7));
}

// On a window taller than 2:3 the composition sits at the design area's origin
// with a band below it; a sticker dragged into that band stays on the share
// screen, and can be bitten there.
class ShareLayerTallWindowTest : public testsupport::HeadlessGame {
  protected:
    static void SetUpTestSuite() { useWindowSize(640, 1200); }
    static void TearDownTestSuite() { useWindowSize(640, 960); }
    void SetUp() override {
        HeadlessGame::SetUp();
        VisibleRect::setupVisibleRect({640, 1200}, {640, 960});
        GameMaster::getInstance()->setFlavor(2);
        GameMaster::getInstance()->goToDecorationLayer();
        frame();
        decoration_ = runningLayer<DecorationLayer>();
        ASSERT_NE(decoration_, nullptr);
    }
    DecorationLayer* decoration_ = nullptr;
};

TEST_F(ShareLayerTallWindowTest, AStickerInTheBandBelowTheDesignAreaIsKeptAndEaten) {
    MakeLayer* make = DecorationLayer::getMakeLayer();
    MakeConfig::getInstance()->setTypeName(String::create("icings"));
    make->updateUnit("icing01.png");
    make->backToDecLayer();
    step(2);  // the sparkles are gone
    // 30 below the design area, which starts at y = 120 (not so low that the drop takes
    // the sticker off at the screen's bottom edge).
    const Vec2 band(200, 90);
    Color4B empty = pixelAt(band.x, band.y);
    drag(make->convertToWorldSpace({200, 300}), band, 8);
    Color4B sticker = pixelAt(band.x, band.y);
    ASSERT_NE(sticker, empty) << "the sticker is not in the band";

    Node* next = decoration_->getNextBtn();
    Vec2 onNext = next->convertToWorldSpace(
        {next->getContentSize().width / 2, next->getContentSize().height / 2});
    step(0.3f);
    tap(onNext.x, onNext.y);
    ASSERT_TRUE(runUntil([this] { return runningLayer<ShareLayer>() != nullptr; }, 7));
    frame();
    EXPECT_EQ(pixelAt(band.x, band.y), sticker);
    tap(band.x, band.y);
    EXPECT_NE(pixelAt(band.x, band.y), sticker) << "no bite in the band";
}
