#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/GameMaster.h"
#include "core/VisibleRect.h"
#include "engine/app/View.h"
#include "engine/audio/AudioEngine.h"
#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"
#include "screens/BakeLayer.h"
#include "screens/PourLayer.h"
#include "tests/support/Nodes.h"
#include "tests/support/game/GameFixture.h"

using namespace engine;

namespace {

size_t cakeSounds() {
    const auto& started = AudioEngine::getInstance()->startedEffects();
    return static_cast<size_t>(std::count(started.begin(), started.end(), "sound/cake.mp3"));
}

}  // namespace

class PourLayerTest : public testsupport::GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        start({640, 960});
    }
    // Sets up adaptation for a `window` of pixels as the launch does, and opens pouring.
    void start(Size window) {
        VisibleRect::setupVisibleRect(window, {640, 960});
        Size real = VisibleRect::getRealDesignSize();
        director()->getOpenGLView()->setDesignResolutionSize(real.width, real.height,
                                                             ResolutionPolicy::ShowAll);
        GameMaster::getInstance()->setFlavor(4);  // Carrot
        GameMaster::getInstance()->goToPourLayer();
        frame();
        pour_ = runningLayer<PourLayer>();
        ASSERT_NE(pour_, nullptr);
    }
    // The cups' batter pictures, in the order they were filled.
    std::vector<Sprite*> cups() const {
        std::vector<Sprite*> found;
        for (Node* child : pour_->getChildren()) {
            if (child->getLocalZOrder() == 4)
                found.push_back(static_cast<Sprite*>(child));
        }
        return found;
    }
    PourLayer* pour_ = nullptr;
};

TEST_F(PourLayerTest, CupEdgesFillOnceAndNextComesAfterTheSixthInAnyOrder) {
    // Corners and edges of the cup rectangles, in a mixed order; each fills one cup.
    const Vec2 taps[] = {
        {508, 800},  // top-right corner of the top-right cup
        {132, 221},  // lower-left corner of the bottom-left cup
        {212, 586},  // top edge of the middle-left cup
        {348, 300},  // left edge of the bottom-right cup
        {132, 640},  // lower-left corner of the top-left cup
    };
    size_t filled = 0;
    for (Vec2 p : taps) {
        tap(p.x, p.y);
        ++filled;
        EXPECT_EQ(cakeSounds(), filled) << p.x << "," << p.y;
        EXPECT_EQ(cups().size(), filled);
        EXPECT_FALSE(
            testsupport::childByTag<engine::Button>(pour_, BaseLayer::kNextTag)->isVisible());
    }
    // Filled cups and the gaps between cups take nothing.
    for (Vec2 p : {Vec2(508, 800), Vec2(212, 300), Vec2(131.5f, 700), Vec2(320, 610)})
        tap(p.x, p.y);
    EXPECT_EQ(cakeSounds(), filled);
    EXPECT_EQ(cups().size(), filled);

    tap(428, 506);  // the middle of the last one
    EXPECT_TRUE(testsupport::childByTag<engine::Button>(pour_, BaseLayer::kNextTag)->isVisible());
    EXPECT_EQ(cups().size(), 6u);
    tap(428, 506);  // every cup is full: nothing more to fill
    EXPECT_EQ(cups().size(), 6u);
    EXPECT_EQ(cakeSounds(), 6u);
}

TEST_F(PourLayerTest, ACupGrowsFromNothingWhereTheTouchEnds) {
    // Starting on a cup and ending beside the pan pours nothing; the reverse pours.
    drag({212, 720}, {40, 40}, 5);
    EXPECT_TRUE(cups().empty());
    drag({40, 40}, {212, 720}, 5);
    ASSERT_EQ(cups().size(), 1u);
    Sprite* cup = cups()[0];
    EXPECT_EQ(cup->getPosition(), Vec2(212, 720));
    EXPECT_NE(cup->getTexture()->getPath().find("flavor/Carrot/Carrot_baked_in_pan.png"),
              std::string::npos);
    EXPECT_LT(cup->getScale(), 0.1f);
    step(0.25f);
    EXPECT_NEAR(cup->getScale(), 0.5f, 0.05f);
    step(0.3f);
    EXPECT_FLOAT_EQ(cup->getScale(), 1);
}

TEST_F(PourLayerTest, OnATallScreenTheCupsMoveWithTheDesignOffset) {
    start({720, 1280});
    float dy = VisibleRect::getDesignOffset().y;
    ASSERT_GT(dy, 80);
    tap(212, 720);  // where the cup would be without the offset: the pan's cup is higher
    EXPECT_TRUE(cups().empty());
    tap(212, 720 + dy);
    ASSERT_EQ(cups().size(), 1u);
    EXPECT_EQ(cups()[0]->getPosition(), Vec2(212, 720 + dy));
    for (Vec2 centre :
         {Vec2(428, 720), Vec2(212, 506), Vec2(428, 506), Vec2(212, 301), Vec2(428, 301)})
        tap(centre.x, centre.y + dy);
    EXPECT_TRUE(testsupport::childByTag<engine::Button>(pour_, BaseLayer::kNextTag)->isVisible());
    Vec2 next = testsupport::childByTag<engine::Button>(pour_, BaseLayer::kNextTag)
                    ->convertToWorldSpace({52, 52});
    tap(next.x, next.y);
    frame();
    EXPECT_NE(runningLayer<BakeLayer>(), nullptr);
}
