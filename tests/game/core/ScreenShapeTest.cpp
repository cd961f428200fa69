#include <gtest/gtest.h>

#include "brush/EatScribbleView.h"
#include "core/GameMaster.h"
#include "core/ScreenShape.h"
#include "core/VisibleRect.h"
#include "decoration/DecorationLayer.h"
#include "decoration/MakeConfig.h"
#include "decoration/MakeLayer.h"
#include "engine/app/View.h"
#include "engine/scene/Scene.h"
#include "screens/HomeLayer.h"
#include "share/Celebration.h"
#include "share/FavLayer.h"
#include "share/ShareLayer.h"
#include "tests/support/game/GameFixture.h"

using namespace engine;

class ScreenShapeTest : public testsupport::GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        view()->setFrameSize(640, 960);
        ScreenShape::setUp({640, 960});
        GameMaster::getInstance()->goToHomeLayer();
        frame();
    }
    void TearDown() override {
        view()->setFrameSize(640, 960);
        ScreenShape::setUp({640, 960});
        GameFixture::TearDown();
    }
    View* view() const { return director()->getOpenGLView(); }
};

// A phone turned sideways: the layout takes the new shape at once, the screens are
// built again for it, and the gallery pushed over home stays over a new home.
TEST_F(ScreenShapeTest, ANewShapeIsLaidOutAndItsScreensBuiltAgain) {
    GameMaster::getInstance()->goToFavLayer();
    frame();
    Scene* before = director()->getSceneAt(0);

    view()->setFrameSize(1560, 720);
    EXPECT_TRUE(ScreenShape::follow());
    frame();
    // 1560 x 720 shows 2080 x 960 design units: the design area whole, widened.
    EXPECT_NEAR(VisibleRect::getRealDesignSize().width, 2080, 0.5f);
    EXPECT_NEAR(VisibleRect::getRealDesignSize().height, 960, 0.5f);
    EXPECT_EQ(view()->getDesignResolutionSize(), VisibleRect::getRealDesignSize());
    EXPECT_NEAR(director()->getVisibleSize().width, 2080, 0.5f);
    // No black: the frame is filled (the viewport is the whole frame).
    EXPECT_EQ(view()->getViewport().size.width, 1560);
    EXPECT_EQ(view()->getViewport().size.height, 720);
    ASSERT_EQ(director()->getSceneCount(), 2u);
    EXPECT_NE(director()->getSceneAt(0), before);
    EXPECT_NE(runningLayer<FavLayer>(), nullptr);
    EXPECT_TRUE(dynamic_cast<HomeLayer*>(director()->getSceneAt(0)->getChildren()[0]));
}

// The same shape at another size is only scaled: nothing is built again.
TEST_F(ScreenShapeTest, TheSameShapeLargerKeepsTheScreens) {
    Layer* home = runningLayer<HomeLayer>();
    view()->setFrameSize(1280, 1920);
    EXPECT_FALSE(ScreenShape::follow());
    frame();
    EXPECT_EQ(runningLayer<HomeLayer>(), home);
    EXPECT_EQ(view()->getViewport().size.width, 1280);
}

// Turned with the decorated cupcake on the share screen: the decoration screen
// and the share screen over it are built again around the same cupcake, bitten
// where it was, which covers the new shape when it goes back to decorating.
TEST_F(ScreenShapeTest, TheCupcakeBeingDecoratedIsKept) {
    GameMaster::getInstance()->goToDecorationLayer();
    frame();
    MakeLayer* cupcake = DecorationLayer::getMakeLayer();
    ASSERT_NE(cupcake, nullptr);
    MakeConfig::getInstance()->setTypeName(String::create("sprinkles"));
    cupcake->updateUnit("sprinkles01.png");
    ASSERT_EQ(cupcake->getDecorations().size(), 1u);
    GameMaster::getInstance()->setMakeNode(cupcake);
    GameMaster::getInstance()->goToShareLayer();
    frame();
    ASSERT_NE(runningLayer<ShareLayer>(), nullptr);

    EatScribbleView* cake = cupcake->getCupcakeLayer();
    engine::Vec2 bite = cake->convertToWorldSpace(MakeLayer::kFrostingPosition);
    tap(bite.x, bite.y);
    ASSERT_EQ(cake->getBites().size(), 1u);
    engine::Vec2 bitten = cake->getBites()[0];

    view()->setFrameSize(1560, 720);
    ASSERT_TRUE(ScreenShape::follow());
    frame();
    frame();
    ASSERT_EQ(director()->getSceneCount(), 2u);
    ShareLayer* share = runningLayer<ShareLayer>();
    ASSERT_NE(share, nullptr);
    EXPECT_EQ(share->getMakeLayer(), cupcake);
    EXPECT_TRUE(cake->isEating());
    ASSERT_EQ(cake->getBites().size(), 1u);
    EXPECT_EQ(cake->getBites()[0], bitten);
    // Its picture to eat is taken again, for the new shape.
    EXPECT_NE(cake->getChildByTag(EatScribbleView::kCanvasHolderTag)
                  ->getChildByTag(EatScribbleView::kCanvasTag),
              nullptr);

    director()->popScene();
    frame();
    frame();
    EXPECT_EQ(director()->getSceneCount(), 1u);
    ASSERT_NE(runningLayer<DecorationLayer>(), nullptr);
    EXPECT_EQ(DecorationLayer::getMakeLayer(), cupcake);
    EXPECT_EQ(cupcake->getParent(), runningLayer<DecorationLayer>());
    EXPECT_EQ(cupcake->getDecorations().size(), 1u);
    EXPECT_EQ(cupcake->getPosition(), VisibleRect::getDesignOffset());
    // Its background covers the whole new visible area around the design area.
    Rect covered = cupcake->getBackground()->getBoundingBox();
    covered.origin += cupcake->getPosition();
    EXPECT_LE(covered.getMinX(), 0.5f);
    EXPECT_GE(covered.getMaxX(), director()->getVisibleSize().width - 0.5f);
}

// A bite on the share screen built again for a new shape is heard by that
// screen: the baker comes in to taste it there.
TEST_F(ScreenShapeTest, BitesOnTheRebuiltShareScreenBringTheBaker) {
    GameMaster::getInstance()->goToDecorationLayer();
    frame();
    MakeLayer* cupcake = DecorationLayer::getMakeLayer();
    ASSERT_NE(cupcake, nullptr);
    GameMaster::getInstance()->setMakeNode(cupcake);
    GameMaster::getInstance()->goToShareLayer();
    frame();
    EatScribbleView* cake = cupcake->getCupcakeLayer();
    ASSERT_NE(cake, nullptr);
    engine::Vec2 bite = cake->convertToWorldSpace(MakeLayer::kFrostingPosition);
    tap(bite.x, bite.y);  // the first screen's baker tastes this one

    view()->setFrameSize(1560, 720);
    ASSERT_TRUE(ScreenShape::follow());
    frame();
    frame();
    ShareLayer* share = runningLayer<ShareLayer>();
    ASSERT_NE(share, nullptr);
    Node* party = share->getChildByTag(ShareLayer::kCelebrationTag);
    ASSERT_NE(party, nullptr);
    EXPECT_EQ(party->getChildByTag(Celebration::kMascotTag), nullptr)
        << "the bites taken again for the new shape are not new bites";
    bite = cake->convertToWorldSpace(MakeLayer::kFrostingPosition + engine::Vec2(40, 0));
    tap(bite.x, bite.y);
    EXPECT_NE(party->getChildByTag(Celebration::kMascotTag), nullptr);
}
