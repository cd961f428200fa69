/*
 * Plays the decoration screen by tapping strip icons, panel units and buttons, then reads the node
 * tree, the decorations and the drawn pixels. A tap on a type opens a panel with its units;
 * choosing a unit applies it to the cupcake in make_ and removes the panel. Panels come and go, so
 * the tests look them up by tag again after each tap instead of keeping a pointer. A second
 * fixture opens the same screen in a landscape window, where the strip has room for all its icons.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "brush/CandyScribbleView.h"
#include "brush/EatScribbleView.h"
#include "core/GameMaster.h"
#include "core/VisibleRect.h"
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
#include "tests/game/decoration/CatalogueFiles.h"
#include "tests/game/decoration/DecorationScreen.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/Nodes.h"

using namespace engine;

TEST_F(DecorationLayerTest, LaysOutTheCupcakeTheStripAndTheButtons) {
    EXPECT_EQ(make_->getParent(), screen_);
    // The z orders form a stack: the cupcake at -1 lies behind the screen's own content, an open
    // panel is at 100, the strip at 101 and the buttons at 102. The strip and the buttons
    // therefore stay on top while a panel is open.
    EXPECT_EQ(make_->getLocalZOrder(), -1);
    EXPECT_EQ(make_->getPosition(), Vec2(0, 0));
    EXPECT_NE(make_->getEatLayer(), nullptr);
    EXPECT_EQ(testsupport::childByTag<TypeSelView>(screen_, DecorationLayer::kTypeStripTag)
                  ->getLocalZOrder(),
              101);
    EXPECT_EQ(testsupport::childByTag<TypeSelView>(screen_, DecorationLayer::kTypeStripTag)
                  ->getPosition(),
              Vec2(0, 960));
    EXPECT_TRUE(testsupport::childByTag<engine::Button>(screen_, BaseLayer::kNextTag)->isVisible());
    EXPECT_TRUE(
        testsupport::childByTag<engine::Button>(screen_, BaseLayer::kResetTag)->isVisible());
    EXPECT_EQ(
        testsupport::childByTag<engine::Button>(screen_, BaseLayer::kNextTag)->getLocalZOrder(),
        102);  // above the open panel
    EXPECT_EQ(
        testsupport::childByTag<engine::Button>(screen_, BaseLayer::kResetTag)->getLocalZOrder(),
        102);
    EXPECT_EQ(testsupport::childByTag<UnitSelView>(screen_, DecorationLayer::kPanelTag), nullptr);
}

TEST_F(DecorationLayerTest, NextIsLockedForAMomentAfterTheScreenAppears) {
    // The lock runs from the moment a screen appears, so a new one is opened and used through
    // `fresh`; screen_ still refers to the one it replaces.
    GameMaster::getInstance()->goToDecorationLayer();
    frame();
    auto* fresh = runningLayer<DecorationLayer>();
    ASSERT_NE(fresh, nullptr);
    // This press falls within the lock and must have no effect. The same press is repeated after
    // 0.25 s to show that only the time made the difference.
    press(testsupport::childByTag<engine::Button>(fresh, BaseLayer::kNextTag));
    frame();
    EXPECT_EQ(AdLoadingLayerBase::current(), nullptr);  // nothing moved on
    EXPECT_FALSE(
        testsupport::childByTag<engine::Button>(fresh, BaseLayer::kNextTag)->isTouchEnabled());
    step(0.25f);
    EXPECT_TRUE(
        testsupport::childByTag<engine::Button>(fresh, BaseLayer::kNextTag)->isTouchEnabled());
    press(testsupport::childByTag<engine::Button>(fresh, BaseLayer::kNextTag));
    frame();
    EXPECT_NE(AdLoadingLayerBase::current(), nullptr);  // the overlay before the share screen
}

TEST_F(DecorationLayerTest, ChoosingAUnitAppliesItAndClosesThePanel) {
    tapType(kSpecialty);
    ASSERT_NE(testsupport::childByTag<UnitSelView>(screen_, DecorationLayer::kPanelTag), nullptr);
    EXPECT_EQ(
        testsupport::childByTag<UnitSelView>(screen_, DecorationLayer::kPanelTag)->getLocalZOrder(),
        100);
    EXPECT_EQ(
        testsupport::childByTag<UnitSelView>(screen_, DecorationLayer::kPanelTag)->getPosition(),
        Vec2(320, 480));
    EXPECT_EQ(typeName(), "specialty");
    tapUnit(0);
    EXPECT_EQ(testsupport::childByTag<UnitSelView>(screen_, DecorationLayer::kPanelTag), nullptr);
    // Looking up by tag finds a single node, so the count is checked as well to catch a second
    // panel left behind.
    EXPECT_EQ(panelCount(screen_), 0);
    EXPECT_EQ(make_->getDecorations().size(), 1u);
    // The strip's chosen icon is static state and has to be cleared along with the panel.
    EXPECT_EQ(TypeSelView::getChosenTypeSprite(), nullptr);
    tapType(kSprinkles);  // any icon opens a fresh panel
    EXPECT_NE(testsupport::childByTag<UnitSelView>(screen_, DecorationLayer::kPanelTag), nullptr);
    EXPECT_EQ(typeName(), "sprinkles");
}

TEST_F(DecorationLayerTest, AnotherTypeShowsOnlyItsPanelAndTheSameTypeClosesIt) {
    tapType(kFrosting);
    // Kept just to compare addresses: the next tap may destroy this panel, so nothing may be read
    // through the pointer afterwards.
    UnitSelView* first = testsupport::childByTag<UnitSelView>(screen_, DecorationLayer::kPanelTag);
    tapType(kBackgrounds);
    EXPECT_NE(testsupport::childByTag<UnitSelView>(screen_, DecorationLayer::kPanelTag), first);
    EXPECT_EQ(panelCount(screen_), 1);
    EXPECT_EQ(typeName(), "backgrounds");
    // The second tap on the type already chosen closes its panel and opens none.
    tapType(kBackgrounds);
    EXPECT_EQ(testsupport::childByTag<UnitSelView>(screen_, DecorationLayer::kPanelTag), nullptr);
    EXPECT_EQ(panelCount(screen_), 0);
}

TEST_F(DecorationLayerTest, NextWithThePanelOpenRemovesItAndHandsTheCupcakeOver) {
    tapType(kSpecialty);
    press(testsupport::childByTag<engine::Button>(screen_, BaseLayer::kNextTag));
    // Checked before the next frame() on purpose: removing the panel and handing over the cupcake
    // belong to the press itself, while the overlay is looked for after a frame.
    EXPECT_EQ(testsupport::childByTag<UnitSelView>(screen_, DecorationLayer::kPanelTag), nullptr);
    EXPECT_EQ(panelCount(screen_), 0);
    EXPECT_EQ(TypeSelView::getChosenTypeSprite(), nullptr);
    EXPECT_EQ(GameMaster::getInstance()->getMakeNode(), make_);
    frame();
    EXPECT_NE(AdLoadingLayerBase::current(), nullptr);
    // The callback has to be set by now, as it is what the overlay has to run when loading is
    // done.
    EXPECT_TRUE(static_cast<bool>(AdLoadingLayerBase::loadingDoneCallback));
}

TEST_F(DecorationLayerTest, ResetAfterYesClearsTheCupcake) {
    // One decoration and one background are applied first, so that the reset has both kinds of
    // change to undo.
    tapType(kSpecialty);
    tapUnit(1);
    tapType(kBackgrounds);
    tapUnit(2);
    press(testsupport::childByTag<engine::Button>(screen_, BaseLayer::kResetTag));
    answerYes();
    EXPECT_TRUE(make_->getDecorations().empty());
    // Just a part of the path is searched for, because the texture's path may carry a folder in
    // front.
    EXPECT_NE(make_->getBackground()->getTexture()->getPath().find("start/background.jpg"),
              std::string::npos);
}

TEST_F(DecorationLayerTest, TheResetButtonBesideTheOpenPanelStillTakesItsTouch) {
    tapType(kSpecialty);
    ASSERT_NE(testsupport::childByTag<UnitSelView>(screen_, DecorationLayer::kPanelTag), nullptr);
    // The panel's grid reaches under the left part of the reset button.
    Button* reset = testsupport::childByTag<engine::Button>(screen_, BaseLayer::kResetTag);
    // The point is given in the button's own coordinates and converted, so it follows the button
    // if the layout moves.
    Vec2 leftPart = reset->convertToWorldSpace({20, 52});
    // A precondition rather than the subject of the test: if the grid did not reach under this
    // point, the tap would prove nothing about which of the two takes it.
    ASSERT_TRUE(testsupport::childByTag<UnitSelView>(screen_, DecorationLayer::kPanelTag)
                    ->getUnitSelTableView()
                    ->getViewRectInWorld()
                    .containsPoint(leftPart));
    tap(leftPart.x, leftPart.y);
    EXPECT_NE(screen_->getChildByTag(BaseLayer::kDialogTag), nullptr)
        << "the reset question did not open";
    // Shows that the touch did not also reach the grid and choose a unit.
    EXPECT_EQ(make_->getDecorations().size(), 0u);
}

namespace {

// The world boxes of the strip's type icons, and the strip's own.
std::vector<Rect> iconBoxes(DecorationLayer* screen) {
    RETableView* table = testsupport::childByTag<TypeSelView>(screen, DecorationLayer::kTypeStripTag)
                             ->getTypeSelTableView();
    std::vector<Rect> boxes;
    for (int index = 0; index < table->getNumberOfCells(); ++index) {
        TableViewCell* cell = table->getCell(index);
        // A cell that is not available gives null and is left out, so the number of boxes tells
        // how many icons the strip has built. Icon tags run on from kFirstIconTag by index.
        Node* icon = cell ? cell->getChildByTag(TypeSelView::kFirstIconTag + index) : nullptr;
        if (!icon)
            continue;
        // Two opposite corners are converted instead of adding the content size to one, so any
        // scale on the icon or its parents is included.
        Vec2 lowerLeft = icon->convertToWorldSpace({0, 0});
        Vec2 upperRight = icon->convertToWorldSpace(
            {icon->getContentSize().width, icon->getContentSize().height});
        boxes.emplace_back(lowerLeft.x, lowerLeft.y, upperRight.x - lowerLeft.x,
                           upperRight.y - lowerLeft.y);
    }
    return boxes;
}

// Compares horizontal edges only, with half a unit to spare for rounding: for an area ending at
// 640, a box ending at 640.4 is inside and one ending at 641 is not.
bool inside(const Rect& box, const Rect& area) {
    return box.getMinX() >= area.getMinX() - 0.5f && box.getMaxX() <= area.getMaxX() + 0.5f;
}

}  // namespace

// On the design area's width the strip scrolls: the last icon in view starts
// inside and runs on (the pen's, after it, is reached by dragging the strip).
TEST_F(DecorationLayerTest, OnAPortraitWindowTheStripScrollsToItsLastIcon) {
    Rect strip = testsupport::childByTag<TypeSelView>(screen_, DecorationLayer::kTypeStripTag)
                     ->getTypeSelTableView()
                     ->getViewRectInWorld();
    std::vector<Rect> icons = iconBoxes(screen_);
    ASSERT_EQ(icons.size(), cataloguefiles::shippedTypeNames().size() - 1);  // the last out of view
    EXPECT_TRUE(inside(icons[3], strip));
    // Together with the next check this means the icon is cut by the right edge: it begins before
    // the strip ends and finishes after it.
    EXPECT_FALSE(inside(icons.back(), strip));
    EXPECT_LT(icons.back().getMinX(), strip.getMaxX());
}

// A landscape window has room beside the design area: every icon shows whole.
class WideDecorationLayerTest : public DecorationLayerTest {
  protected:
    // The window size is changed once around the whole suite, before its first fixture is built,
    // and put back for the suites that follow.
    static void SetUpTestSuite() { useWindowSize(1536, 960); }
    static void TearDownTestSuite() { useWindowSize(640, 960); }
    void SetUp() override {
        // Calls GameFixture directly and bypasses the set-up of DecorationLayerTest, because the
        // wide visible rect has to be in place before the screen is opened and laid out.
        GameFixture::SetUp();
        VisibleRect::setupVisibleRect({1536, 960}, {640, 960});
        GameMaster::getInstance()->setFlavor(3);
        GameMaster::getInstance()->goToDecorationLayer();
        frame();
        screen_ = runningLayer<DecorationLayer>();
        ASSERT_NE(screen_, nullptr);
        make_ = DecorationLayer::getMakeLayer();
    }
};

TEST_F(WideDecorationLayerTest, TheStripShowsEveryTypeWhole) {
    Rect strip = testsupport::childByTag<TypeSelView>(screen_, DecorationLayer::kTypeStripTag)
                     ->getTypeSelTableView()
                     ->getViewRectInWorld();
    EXPECT_LE(strip.getMaxX(), director()->getVisibleSize().width);
    std::vector<Rect> icons = iconBoxes(screen_);
    // Equal counts mean that no cell was left out for being beyond the edge, unlike on the
    // portrait window, where one is missing.
    ASSERT_EQ(icons.size(), cataloguefiles::shippedTypeNames().size());
    for (size_t i = 0; i < icons.size(); ++i)
        EXPECT_TRUE(inside(icons[i], strip)) << "icon " << i << " is cut at " << strip.getMaxX();
    // The last one is chosen where it shows.
    Vec2 last = icons.back().origin + Vec2(icons.back().size.width * 0.8f, icons.back().size.height / 2);
    // The point lies at 80% of the icon's width, near the side that would be cut off first.
    tap(last.x, last.y);
    step(0.3f);
    // This names the last type outright, so it depends on the catalogue's order, while the count
    // above follows the catalogue.
    EXPECT_EQ(typeName(), "pen");
}

TEST_F(DecorationLayerTest, DraggingAStickerOverTheCoatDoesNotPaintIt) {
    tapType(kSprinkles);
    tapUnit(0);
    tapType(kFrosting);  // the finger paints from now on
    tapUnit(0);
    // The sparkles have to be gone before pixels are compared, as they would change them by
    // themselves.
    step(3);  // the sparkles go
    ASSERT_EQ(make_->getDecorations().size(), 1u);
    Sprite* sticker = make_->getDecorations()[0];
    // A node's position is in its parent's space, so the parent converts it for use as a touch
    // point.
    Vec2 from = sticker->getParent()->convertToWorldSpace(sticker->getPosition());
    Vec2 through = from + Vec2(60, 120);
    Color4B before = pixelAt(through.x, through.y);
    // The drag covers (120, 240) from the sticker, so `through`, at (60, 120), is exactly halfway
    // and the finger passes over it.
    drag(from, from + Vec2(120, 240), 8);
    sticker->setPosition(sticker->getPosition() + Vec2(-150, -250));  // out of the pixel's way
    EXPECT_EQ(pixelAt(through.x, through.y), before) << "the drag painted the coat";
    // The counter-check: with the sticker away, a stroke whose middle is the same pixel does
    // change it. Without this, the check above would also pass if painting did not work there at
    // all.
    drag(through - Vec2(30, 30), through + Vec2(30, 30), 6);
    EXPECT_NE(pixelAt(through.x, through.y), before) << "the finger does not paint there";
}
