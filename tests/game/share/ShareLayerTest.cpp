#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "brush/EatScribbleView.h"
#include "core/GameMaster.h"
#include "core/VisibleRect.h"
#include "decoration/DecorationLayer.h"
#include "decoration/MakeConfig.h"
#include "decoration/MakeLayer.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleEmitter.h"
#include "engine/scene/RenderTarget.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Menu.h"
#include "platform/AdLoadingLayerBase.h"
#include "screens/HomeLayer.h"
#include "share/ShareLayer.h"
#include "tests/support/Nodes.h"
#include "tests/support/game/GameFixture.h"

using namespace engine;

class ShareLayerTest : public testsupport::GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        VisibleRect::setupVisibleRect(director()->getVisibleSize(), {640, 960});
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
        tapNode(testsupport::childByTag<engine::Button>(decoration_, BaseLayer::kNextTag));
        // The share screen appears some time after the tap, so this polls for it. When the wait
        // fails during SetUp, the fatal failure keeps the test body from running.
        ASSERT_TRUE(runUntil([this] { return runningLayer<ShareLayer>() != nullptr; }, 7));
        // Looked up again on each visit: after a trip back to the decoration screen the pointer
        // from the first visit must not be used.
        share_ = runningLayer<ShareLayer>();
        frame();
    }
    // Gives null while no dialog is open, which lets the tests use it as a condition to wait for.
    Dialog* dialog() const {
        return static_cast<Dialog*>(share_->getChildByTag(BaseLayer::kDialogTag));
    }
    // Yes to the favorites question; the message comes once the picture is written.
    void addToFavorites() {
        tapNode(testsupport::childByTag<engine::Button>(share_, BaseLayer::kFavoritesTag));
        // The yes closes the question. Question and message share one tag, so the dialog that
        // waitUntil finds next is the message.
        answer(1);
        ASSERT_TRUE(waitUntil([this] { return dialog() != nullptr; }));
    }
    // Taps button `index` of the open dialog (the only one, or 1 for yes).
    void answer(size_t index) { answerDialog(share_->getChildByTag(BaseLayer::kDialogTag), index); }
    // Counts over the whole log of started effects, so the number is a running total since the log
    // was last cleared.
    int eatSounds() const {
        const auto& effects = AudioEngine::getInstance()->startedEffects();
        return static_cast<int>(std::count(effects.begin(), effects.end(), "sound/eat.mp3"));
    }

    // Plain pointers to nodes that the scenes hold; the fixture neither retains nor frees them.
    DecorationLayer* decoration_ = nullptr;
    MakeLayer* make_ = nullptr;
    ShareLayer* share_ = nullptr;
};

TEST_F(ShareLayerTest, TakesTheCupcakeOverForEatingUnderTheBanner) {
    // The same object is expected here, not a copy: the share screen becomes the parent of the
    // layer that was decorated.
    EXPECT_EQ(share_->getMakeLayer(), make_);
    EXPECT_EQ(make_->getParent(), share_);
    EXPECT_TRUE(make_->getCupcakeLayer()->isEating());
    EXPECT_TRUE(make_->getEatLayer()->isEating());
    ASSERT_NE(share_->getChildByTag(ShareLayer::kBannerTag), nullptr);
    EXPECT_EQ(share_->getChildByTag(ShareLayer::kBannerTag)->getPosition(), Vec2(320, 860));
    // The tag doubles as the banner's state: 121 while it is up, 123 once the first touch has sent
    // it away.
    EXPECT_EQ(share_->getTag(), 121);
    // This build names no more-games page, so its button is not shown.
    EXPECT_FALSE(
        testsupport::childByTag<engine::Button>(share_, BaseLayer::kMoreGamesTag)->isVisible());
    EXPECT_TRUE(
        testsupport::childByTag<engine::Button>(share_, BaseLayer::kLastPageTag)->isVisible());
    EXPECT_TRUE(
        testsupport::childByTag<engine::Button>(share_, BaseLayer::kFavoritesTag)->isVisible());
    EXPECT_TRUE(testsupport::childByTag<engine::Button>(share_, BaseLayer::kHomeTag)->isVisible());
    EXPECT_FALSE(testsupport::childByTag<engine::Button>(share_, BaseLayer::kNextTag)->isVisible());
}

TEST_F(ShareLayerTest, TheBannerLeavesOnceAndLaterTouchesStillBite) {
    AudioEngine::getInstance()->clearStartedSounds();
    tap(320, 450);
    EXPECT_EQ(share_->getTag(), 123);
    EXPECT_EQ(eatSounds(), 1);  // both eating views bite, with one sound
    step(2.1f);
    Node* banner = share_->getChildByTag(ShareLayer::kBannerTag);
    const Vec2 gone = banner->getPosition();
    EXPECT_LT(banner->getBoundingBox().getMaxX(), 0) << "the banner is still in the window";
    EXPECT_EQ(gone.y, 860);
    tap(320, 500);
    step(2.1f);
    EXPECT_EQ(banner->getPosition(), gone);
    EXPECT_EQ(eatSounds(), 2);
}

// The picture of the design point (x, y) in a shot, which has the design area's size.
Color4B shotPixel(RenderTarget* shot, float x, float y) {
    return shot->readPixel(static_cast<int>(x), static_cast<int>(y));
}

TEST_F(ShareLayerTest, EachAdditionStoresTheCupcakeAsBittenSoFarAndSaysSo) {
    RenderTarget* before = share_->screenShot();
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(before->getPixelsWide(), 640);
    EXPECT_EQ(before->getPixelsHigh(), 960);
    // The colour at a point on the cupcake before any bite. The tap below hits the same point, so
    // a changed colour in the next shot means that the bite is in the picture.
    Color4B cake = shotPixel(before, 320, 450);
    EXPECT_EQ(cake.a, 255);
    // Read after the shot was taken: drawing it must leave the cupcake on screen at full size,
    // with its anchor in the middle.
    EXPECT_EQ(make_->getScale(), 1.f);
    EXPECT_EQ(make_->getAnchorPoint(), Vec2(0.5f, 0.5f));

    tap(320, 450);
    EXPECT_NE(shotPixel(share_->screenShot(), 320, 450), cake);

    // Two rounds show that each addition gets a file of its own: the first writes favImage_0.png,
    // the second favImage_1.png, and neither replaces the other.
    for (int round = 0; round < 2; ++round) {
        addToFavorites();
        auto* message = dialog();
        ASSERT_NE(message, nullptr);
        // The message has a single button, so index 0 closes it.
        EXPECT_EQ(message->getMenu()->getChildren().size(), 1u);
        EXPECT_EQ(message->getContentLabel()->getString(),
                  "Your cupcake has been added to your favorite!");
        answer(0);
        EXPECT_EQ(share_->getChildByTag(BaseLayer::kDialogTag), nullptr);
    }
    EXPECT_TRUE(std::filesystem::exists(dataDir() + "favImage_0.png"));
    EXPECT_TRUE(std::filesystem::exists(dataDir() + "favImage_1.png"));
    EXPECT_EQ(runningLayer<ShareLayer>(), share_);  // the answer changes nothing else
}

TEST_F(ShareLayerTest, ASaveThatFailsShowsThePictureAndCountsNothing) {
    Settings::getInstance()->setBoolForKey("everLaunch", true);
    // Starts from 3, so that a count set back to 0 and a count moved on to 4 would both be
    // noticed.
    Settings::getInstance()->setIntegerForKey("fileNumber", 3);
    std::filesystem::remove_all(dataDir());  // nowhere to write
    addToFavorites();
    auto* message = dialog();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->getContentLabel()->getString(), "");
    // The picture is a sibling of the text label, so it is reached through the label's parent. The
    // label itself stays in place with no text.
    Node* picture =
        message->getContentLabel()->getParent()->getChildByTag(ShareLayer::kNotSavedTag);
    ASSERT_NE(picture, nullptr);
    // A width above zero shows that the picture has an image with an extent, not just a node with
    // the right tag.
    EXPECT_GT(picture->getContentSize().width, 0);
    EXPECT_EQ(Settings::getInstance()->getIntegerForKey("fileNumber"), 3);
    answer(0);
    EXPECT_EQ(share_->getChildByTag(BaseLayer::kDialogTag), nullptr);
}

// On any window the favorite is the design area at full size: the cupcake
// where it sits in the 640 x 960 area, not the extra band of the window.
class ShapedShareLayerTest : public ShareLayerTest, public ::testing::WithParamInterface<Size> {
  protected:
    // A parameter can be read only while its test runs, so the window is sized in SetUp. This
    // empty version hides any suite-wide set-up of a base class.
    static void SetUpTestSuite() {}
    void SetUp() override {
        // Has to come before the base set-up, which reads the visible size and builds the screens
        // from it.
        useWindowSize(static_cast<int>(GetParam().width), static_cast<int>(GetParam().height));
        ShareLayerTest::SetUp();
    }
    void TearDown() override {
        // The game is taken down first, then the window goes back to 640 x 960 for the tests that
        // follow.
        ShareLayerTest::TearDown();
        useWindowSize(640, 960);
    }
};

TEST_P(ShapedShareLayerTest, TheFavoriteIsTheDesignAreaWhateverTheWindow) {
    RenderTarget* shot = share_->screenShot();
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->getPixelsWide(), 640);
    EXPECT_EQ(shot->getPixelsHigh(), 960);
    // The offset is where the design area starts in the window. Design point (320, 450) is
    // therefore read at (320 + offset.x, 450 + offset.y) on screen, but at (320, 450) in the shot.
    Vec2 offset = VisibleRect::getDesignOffset();
    for (Vec2 point : {Vec2(320, 450), Vec2(320, 300), Vec2(100, 100), Vec2(600, 700)}) {
        // Names the point in a failure message as one number: (320, 450) gives 320450.
        SCOPED_TRACE(point.x * 1000 + point.y);
        Color4B onScreen = pixelAt(point.x + offset.x, point.y + offset.y);
        Color4B saved = shotPixel(shot, point.x, point.y);
        // Each colour may be off by 2 between the two ways of drawing. Alpha is exact, as the
        // saved picture has to be opaque.
        EXPECT_NEAR(saved.r, onScreen.r, 2);
        EXPECT_NEAR(saved.g, onScreen.g, 2);
        EXPECT_NEAR(saved.b, onScreen.b, 2);
        EXPECT_EQ(saved.a, 255);
    }
    EXPECT_EQ(make_->getPosition(), offset);  // put back where it was
}

INSTANTIATE_TEST_SUITE_P(Windows, ShapedShareLayerTest,
                         ::testing::Values(Size(640, 1422), Size(1536, 960)), [](const auto& info) {
                             // Names the runs by position in the list, 0 being the tall window. A
                             // third size would need a name of its own, since test names within a
                             // suite must differ.
                             return info.index == 0 ? std::string("Tall") : std::string("Wide");
                         });

TEST_F(ShareLayerTest, LastPageGivesTheCupcakeBackUneatenAndNextShowsANewBanner) {
    tap(320, 450);
    tapNode(testsupport::childByTag<engine::Button>(share_, BaseLayer::kLastPageTag));
    // The very same decoration screen is expected back, not a new one built in its place.
    ASSERT_TRUE(runUntil([this] { return runningLayer<DecorationLayer>() == decoration_; }, 1));
    frame();
    EXPECT_EQ(make_->getParent(), decoration_);
    // Below zero, so the cupcake draws behind those children of the screen that have the default
    // order 0.
    EXPECT_EQ(make_->getLocalZOrder(), -1);
    EXPECT_FALSE(make_->getCupcakeLayer()->isEating());
    Sprite* item = make_->getDecorations()[0];
    // A drag has to move the sticker again instead of biting it. It starts on the sticker at (200,
    // 300) and must leave it exactly at the end point.
    drag({200, 300}, {260, 340}, 4);
    EXPECT_EQ(item->getPosition(), Vec2(260, 340));

    step(0.3f);
    goToShare();
    EXPECT_EQ(share_->getTag(), 121);
    EXPECT_EQ(share_->getChildByTag(ShareLayer::kBannerTag)->getPosition(), Vec2(320, 860));
    EXPECT_EQ(make_->getParent(), share_);
}

TEST_F(ShareLayerTest, HomeAfterYesDropsTheCupcakeAndGoesHomeAfterTheOverlay) {
    tapNode(testsupport::childByTag<engine::Button>(share_, BaseLayer::kHomeTag));
    answer(1);
    // The share screen, the GameMaster and the node tree have all let go of the cupcake before the
    // overlay is even looked for.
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
    Node* last = testsupport::childByTag<engine::Button>(share_, BaseLayer::kLastPageTag);
    // Half the content size is the button's middle in its own space, so the result does not depend
    // on its anchor.
    Vec2 held = last->convertToWorldSpace(
        {last->getContentSize().width / 2, last->getContentSize().height / 2});
    // Touch 1 goes down before home is tapped and lifts after the yes. In another order last page
    // would not be held at the moment the cupcake is dropped.
    touchDown(held.x, held.y, 1);
    tapNode(testsupport::childByTag<engine::Button>(share_, BaseLayer::kHomeTag));
    answer(1);
    touchUp(held.x, held.y, 1);
    EXPECT_TRUE(runUntil([this] { return runningLayer<HomeLayer>() != nullptr; }, 7));
}

// On a window taller than 2:3 the composition sits at the design area's origin
// with a band below it; a sticker dragged into that band stays on the share
// screen, and can be bitten there.
class ShareLayerTallWindowTest : public testsupport::GameFixture {
  protected:
    static void SetUpTestSuite() { useWindowSize(640, 1200); }
    static void TearDownTestSuite() { useWindowSize(640, 960); }
    void SetUp() override {
        GameFixture::SetUp();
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
    // The bare background at that point, taken first so that the sticker can be told from it.
    Color4B empty = pixelAt(band.x, band.y);
    // The start is a point in the cupcake's own space and has to be converted; the band is already
    // a point of the window.
    drag(make->convertToWorldSpace({200, 300}), band, 8);
    Color4B sticker = pixelAt(band.x, band.y);
    ASSERT_NE(sticker, empty) << "the sticker is not in the band";

    Node* next = testsupport::childByTag<engine::Button>(decoration_, BaseLayer::kNextTag);
    Vec2 onNext = next->convertToWorldSpace(
        {next->getContentSize().width / 2, next->getContentSize().height / 2});
    step(0.3f);
    tap(onNext.x, onNext.y);
    ASSERT_TRUE(runUntil([this] { return runningLayer<ShareLayer>() != nullptr; }, 7));
    frame();
    // The same colour at the same point means that the change of screens neither moved the sticker
    // nor cut it off at the design area's edge.
    EXPECT_EQ(pixelAt(band.x, band.y), sticker);
    tap(band.x, band.y);
    EXPECT_NE(pixelAt(band.x, band.y), sticker) << "no bite in the band";
}

// On a window much wider than 2:3 the design area sits in the middle, far
// from the window's left edge: the banner still leaves the window whole.
class ShareLayerWideWindowTest : public testsupport::GameFixture {
  protected:
    static void SetUpTestSuite() { useWindowSize(2560, 1080); }
    static void TearDownTestSuite() { useWindowSize(640, 960); }
};

TEST_F(ShareLayerWideWindowTest, TheBannerLeavesTheWindowWhole) {
    VisibleRect::setupVisibleRect(director()->getVisibleSize(), {640, 960});
    GameMaster::getInstance()->setFlavor(2);
    GameMaster::getInstance()->goToDecorationLayer();
    frame();
    DecorationLayer* decoration = runningLayer<DecorationLayer>();
    ASSERT_NE(decoration, nullptr);
    step(0.3f);  // next waits a moment after the screen appears
    tapNode(testsupport::childByTag<engine::Button>(decoration, BaseLayer::kNextTag));
    ASSERT_TRUE(runUntil([this] { return runningLayer<ShareLayer>() != nullptr; }, 7));
    ShareLayer* share = runningLayer<ShareLayer>();
    frame();
    Node* banner = share->getChildByTag(ShareLayer::kBannerTag);
    ASSERT_GT(banner->getBoundingBox().getMinX(), 800) << "the design area is not in the middle";
    tap(director()->getVisibleSize().width / 2, 450);
    step(ShareLayer::kBannerSeconds + 0.1f);
    EXPECT_LT(banner->getBoundingBox().getMaxX(), 0) << "the banner stops inside the window";
}
