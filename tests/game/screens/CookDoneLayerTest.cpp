/*
 * Checks a screen that shows a tray of cupcake icons: what it draws as soon as it runs, and where
 * its next button leads. The fixture sets the flavor, enters the screen through GameMaster, runs
 * one frame and keeps the running layer in done_. One test compares the children's textures and
 * positions in list order; the other taps next and polls the running scene until the round's
 * following step is there.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameMaster.h"
#include "core/Texts.h"
#include "core/VisibleRect.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "flow/GameRound.h"
#include "screens/CookDoneLayer.h"
#include "tests/support/Nodes.h"
#include "tests/support/game/GameFixture.h"

using namespace engine;

class CookDoneLayerTest : public testsupport::GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Set before the screen is entered, because the icon path looked for below contains this
        // flavor's name.
        GameMaster::getInstance()->setFlavor(8);  // OrangeDream
        GameMaster::getInstance()->goToCookDoneLayer();
        frame();
        done_ = runningLayer<CookDoneLayer>();
        ASSERT_NE(done_, nullptr);
    }
    CookDoneLayer* done_ = nullptr;
};

TEST_F(CookDoneLayerTest, TheTrayShowsSixIconsOfTheFlavorAndNextAtOnce) {
    EXPECT_TRUE(testsupport::childByTag<engine::Button>(done_, BaseLayer::kNextTag)->isVisible());
    auto* hint = testsupport::childByTag<engine::Sprite>(done_, BaseLayer::kHintTag);
    ASSERT_TRUE(hint->isVisible()) << "the tray says what to do next";
    EXPECT_NE(hint->getTexture()->getPath().find(texts::kTapArrowHint), std::string::npos);
    std::vector<Vec2> icons;
    bool trayFirst = false;
    for (Node* child : done_->getChildren()) {
        auto* sprite = dynamic_cast<Sprite*>(child);
        if (!sprite || !sprite->getTexture())
            continue;
        const std::string& path = sprite->getTexture()->getPath();
        // Turns true only if no icon came before the tray in the child list, and stays false when
        // there is no tray.
        if (path.find("ingredient/cookiepan.png") != std::string::npos)
            trayFirst = icons.empty();
        if (path.find("flavor/OrangeDream/OrangeDream_icon.png") != std::string::npos)
            icons.push_back(sprite->getPosition());
    }
    EXPECT_TRUE(trayFirst);  // drawn under the cupcakes
    // The comparison covers order and number too: three icons at y 554.5, then three at 467, so a
    // missing or doubled one fails.
    EXPECT_EQ(
        icons,
        (std::vector<Vec2>{
            {145.5f, 554.5f}, {320, 554.5f}, {497, 554.5f}, {130, 467}, {320, 467}, {509, 467}}));
}

TEST_F(CookDoneLayerTest, NextAsksForTheStepAfterIt) {
    RefPtr<Node> kept(done_);  // the next screen replaces it during the tap
    Vec2 next = testsupport::childByTag<engine::Button>(done_, BaseLayer::kNextTag)
                    ->convertToWorldSpace({52, 52});
    tap(next.x, next.y);
    EXPECT_FALSE(testsupport::childByTag<engine::Button>(done_, BaseLayer::kNextTag)->isVisible());
    // Decoration, in the game's round.
    const std::string after = gameRound().after("CookDoneLayer")->name;
    EXPECT_TRUE(runUntil(
        [&] {
            engine::Scene* scene = director()->getRunningScene();
            // The count is tested first, since an empty child list has no element 0 to read.
            return scene && scene->getChildrenCount() > 0 &&
                   testsupport::className(*scene->getChildren()[0]) == after;
        },
        3))
        << after;
}
