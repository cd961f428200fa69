#include <gtest/gtest.h>

#include <string>

#include "app/GameMaster.h"
#include "app/VisibleRect.h"
#include "decoration/DecorationLayer.h"
#include "decoration/MakeConfig.h"
#include "decoration/MakeLayer.h"
#include "decoration/TypeSelView.h"
#include "decoration/TypeSprite.h"
#include "decoration/UnitSelView.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Menu.h"
#include "engine/ui/TableViewCell.h"
#include "platform/AdLoadingLayerBase.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/LogCapture.h"
#include "utils/Scribble/CandyScribbleView.h"
#include "utils/Scribble/EatScribbleView.h"

using namespace engine;

namespace {

// Type icons in the shipped catalogue's order.
constexpr int kFrosting = 0, kSprinkles = 2, kSpecialty = 3, kBackgrounds = 4;

int panelCount(Node* screen) {
    int n = 0;
    for (Node* child : screen->getChildren())
        n += dynamic_cast<UnitSelView*>(child) ? 1 : 0;
    return n;
}

}  // namespace

class DecorationLayerTest : public testsupport::HeadlessGame {
  protected:
    void SetUp() override {
        HeadlessGame::SetUp();
        VisibleRect::setupVisibleRect({640, 960}, {640, 960});
        GameMaster::getInstance()->setFlavor(3);
        GameMaster::getInstance()->goToDecorationLayer();
        frame();
        screen_ = runningLayer<DecorationLayer>();
        ASSERT_NE(screen_, nullptr);
        make_ = DecorationLayer::getMakeLayer();
        ASSERT_NE(make_, nullptr);
        step(0.3f);  // past the next button's lock
    }

    // Taps type icon `index` and lets the strip's pause pass.
    void tapType(int index) {
        RETableView* table = DecorationLayer::getTypeSelView()->getTypeSelTableView();
        TableViewCell* cell = table->getCell(index);
        ASSERT_NE(cell, nullptr);
        Node* icon = cell->getChildByTag(TypeSelView::kFirstIconTag + index);
        ASSERT_NE(icon, nullptr);
        Vec2 centre = icon->convertToWorldSpace({75, 65});
        float right = table->getViewRectInWorld().getMaxX();
        if (icon->convertToWorldSpace({150, 65}).x > right)  // the last icon sticks out
            centre.x = (icon->convertToWorldSpace({0, 65}).x + right) / 2;
        tap(centre.x, centre.y);
        step(0.25f);
    }
    // Taps unit `unit` of the open panel and lets the panel go.
    void tapUnit(int unit) {
        UnitSelView* panel = screen_->getUnitSelView();
        ASSERT_NE(panel, nullptr);
        TableViewCell* cell = panel->getUnitSelTableView()->getCell(unit / 4);
        ASSERT_NE(cell, nullptr);
        Node* frame = cell->getChildByTag(UnitSelView::kFirstFrameTag + unit);
        ASSERT_NE(frame, nullptr);
        Vec2 centre = frame->convertToWorldSpace({60, 60});
        tap(centre.x, centre.y);
        step(0.25f);
    }
    void press(Node* node) {
        Size size = node->getContentSize();
        Vec2 centre = node->convertToWorldSpace({size.width / 2, size.height / 2});
        tap(centre.x, centre.y);
    }
    void answerYes() {
        auto* dialog = static_cast<Dialog*>(screen_->getChildByTag(BaseLayer::kDialogTag));
        ASSERT_NE(dialog, nullptr);
        press(dialog->getMenu()->getChildren()[1]);
        step(0.3f);
    }
    std::string typeName() const {
        String* name = MakeConfig::getInstance()->getTypeName();
        return name ? name->value() : "";
    }

    DecorationLayer* screen_ = nullptr;
    MakeLayer* make_ = nullptr;
};

TEST_F(DecorationLayerTest, LaysOutTheCupcakeTheStripAndTheButtons) {
    EXPECT_EQ(make_->getParent(), screen_);
    EXPECT_EQ(make_->getLocalZOrder(), -1);
    EXPECT_EQ(make_->getPosition(), Vec2(0, 0));
    EXPECT_NE(make_->getEatLayer(), nullptr);
    EXPECT_EQ(DecorationLayer::getTypeSelView()->getLocalZOrder(), 101);
    EXPECT_EQ(DecorationLayer::getTypeSelView()->getPosition(), Vec2(0, 960));
    EXPECT_TRUE(screen_->getNextBtn()->isVisible());
    EXPECT_TRUE(screen_->getResetBtn()->isVisible());
    EXPECT_EQ(screen_->getNextBtn()->getLocalZOrder(), 2);
    EXPECT_EQ(screen_->getResetBtn()->getLocalZOrder(), 100);
    EXPECT_EQ(screen_->getUnitSelView(), nullptr);
}

TEST_F(DecorationLayerTest, NextIsLockedForAMomentAfterTheScreenAppears) {
    GameMaster::getInstance()->goToDecorationLayer();
    frame();
    auto* fresh = runningLayer<DecorationLayer>();
    ASSERT_NE(fresh, nullptr);
    testsupport::LogCapture logs;
    press(fresh->getNextBtn());
    EXPECT_EQ(logs.count("========gotoshare======"), 0);
    step(0.25f);
    EXPECT_EQ(logs.count("=========next enable======="), 1);
    press(fresh->getNextBtn());
    EXPECT_EQ(logs.count("========gotoshare======"), 1);
}

TEST_F(DecorationLayerTest, ChoosingAUnitAppliesItAndClosesThePanel) {
    tapType(kSpecialty);
    ASSERT_NE(screen_->getUnitSelView(), nullptr);
    EXPECT_EQ(screen_->getUnitSelView()->getLocalZOrder(), 100);
    EXPECT_EQ(screen_->getUnitSelView()->getPosition(), Vec2(320, 480));
    EXPECT_EQ(typeName(), "specialty");
    tapUnit(0);
    EXPECT_EQ(screen_->getUnitSelView(), nullptr);
    EXPECT_EQ(panelCount(screen_), 0);
    EXPECT_EQ(make_->getDecorations().size(), 1u);
    EXPECT_EQ(TypeSelView::getChosenTypeSprite(), nullptr);
    EXPECT_EQ(DecorationLayer::getTypeSelView()->getChosenBtnTag(), 0);
    tapType(kSprinkles);  // any icon opens a fresh panel
    EXPECT_NE(screen_->getUnitSelView(), nullptr);
    EXPECT_EQ(typeName(), "sprinkles");
}

TEST_F(DecorationLayerTest, AnotherTypeShowsOnlyItsPanelAndTheSameTypeClosesIt) {
    tapType(kFrosting);
    UnitSelView* first = screen_->getUnitSelView();
    tapType(kBackgrounds);
    EXPECT_NE(screen_->getUnitSelView(), first);
    EXPECT_EQ(panelCount(screen_), 1);
    EXPECT_EQ(typeName(), "backgrounds");
    tapType(kBackgrounds);
    EXPECT_EQ(screen_->getUnitSelView(), nullptr);
    EXPECT_EQ(panelCount(screen_), 0);
}

TEST_F(DecorationLayerTest, NextWithThePanelOpenRemovesItAndHandsTheCupcakeOver) {
    tapType(kSpecialty);
    press(screen_->getNextBtn());
    EXPECT_EQ(screen_->getUnitSelView(), nullptr);
    EXPECT_EQ(panelCount(screen_), 0);
    EXPECT_EQ(DecorationLayer::getTypeSelView()->getChosenBtnTag(), 0);
    EXPECT_EQ(GameMaster::getInstance()->getMakeNode(), make_);
    frame();
    EXPECT_NE(AdLoadingLayerBase::current(), nullptr);
    EXPECT_TRUE(static_cast<bool>(AdLoadingLayerBase::loadingDoneCallback));
}

TEST_F(DecorationLayerTest, ResetAfterYesClearsTheCupcake) {
    tapType(kSpecialty);
    tapUnit(1);
    tapType(kBackgrounds);
    tapUnit(2);
    press(screen_->getResetBtn());
    answerYes();
    EXPECT_TRUE(make_->getDecorations().empty());
    EXPECT_NE(make_->getBackground()->getTexture()->getPath().find("start/background.jpg"),
              std::string::npos);
}
