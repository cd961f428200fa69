#include <gtest/gtest.h>

#include "app/AudioController.h"
#include "autoplay/AutoplayPlaces.h"
#include "engine/math/Rect.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Menu.h"
#include "tests/game/decoration/DecorationScreen.h"
#include "tests/support/Nodes.h"

using namespace engine;
namespace places = autoplay::places;

namespace {

// Whether `node`'s box, where it is drawn, holds design point `at` (a 2:3
// window: the design area is the window).
bool covers(Node* node, Vec2 at) {
    if (!node)
        return false;
    Size size = node->getContentSize();
    return Rect(0, 0, size.width, size.height).containsPoint(node->convertToNodeSpace(at));
}

struct NoAnswer : DialogCallback {
    void onPositiveClick(void*) override {}
    void onNegativeClick(void*) override {}
};

}  // namespace

// The autoplay's touches land on the buttons they mean, on the screens as they
// are laid out: a layout change that moves a button fails here.
class AutoplayPlacesTest : public testsupport::HeadlessGame {
  protected:
    void SetUp() override {
        HeadlessGame::SetUp();
        VisibleRect::setupVisibleRect({640, 960}, {640, 960});
    }
};

TEST_F(AutoplayPlacesTest, HomeButtonsAndTheDialogsAnswers) {
    GameMaster::getInstance()->goToHomeLayer();
    step(0.1f);
    auto* home = runningLayer<HomeLayer>();
    ASSERT_NE(home, nullptr);
    EXPECT_TRUE(covers(home->getChildByTag(HomeLayer::kPlayTag), places::kPlay));
    EXPECT_TRUE(covers(home->getChildByTag(HomeLayer::kFavoritesTag), places::kFavorites));
    EXPECT_TRUE(covers(home->getChildByTag(AudioController::kAudioChannel), places::kSoundSwitch));

    NoAnswer listener;
    Dialog* question = Dialog::open(home, &listener, {1, "?"});
    Dialog* message = Dialog::open(home, &listener, {2, "!", 1, 130});
    step(0.1f);
    EXPECT_TRUE(covers(question->getMenu()->getChildren()[1], places::kDialogYes));
    EXPECT_TRUE(covers(message->getMenu()->getChildren()[0], places::kDialogOk));
}

TEST_F(AutoplayPlacesTest, TheStepScreensBar) {
    GameMaster::getInstance()->goToCookDoneLayer();
    frame();
    auto* screen = runningLayer<BaseLayer>();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(covers(screen->getChildByTag(BaseLayer::kNextTag), places::kNext));
    EXPECT_TRUE(covers(screen->getChildByTag(BaseLayer::kLastPageTag), places::kLastPage));
    EXPECT_TRUE(covers(screen->getChildByTag(BaseLayer::kFavoritesTag), places::kFavoriteButton));
}

TEST_F(DecorationLayerTest, TheAutoplaysTypeIconsUnitsAndUndoLieOnThem) {
    EXPECT_TRUE(covers(screen_->getChildByTag(DecorationLayer::kUndoTag), places::kLastPage));
    RETableView* strip =
        testsupport::childByTag<TypeSelView>(screen_, DecorationLayer::kTypeStripTag)
            ->getTypeSelTableView();
    for (int type = 0; type < TypeSelView::kTypesShown; ++type) {
        Node* icon = strip->getCell(type)->getChildByTag(TypeSelView::kFirstIconTag + type);
        EXPECT_TRUE(covers(icon, places::typeIcon(type))) << type;
        EXPECT_TRUE(strip->getViewRectInWorld().containsPoint(places::typeIcon(type))) << type;
    }
    tapType(kFrosting);
    UnitSelView* panel = testsupport::childByTag<UnitSelView>(screen_, DecorationLayer::kPanelTag);
    ASSERT_NE(panel, nullptr);
    TableViewCell* firstRow = panel->getUnitSelTableView()->getCell(0);
    ASSERT_NE(firstRow, nullptr);
    for (int slot = 0; slot < UnitSelView::kUnitsPerRow; ++slot) {
        EXPECT_TRUE(covers(firstRow->getChildByTag(UnitSelView::kFirstFrameTag + slot),
                           places::unitFrame(slot)))
            << slot;
    }
}

TEST_F(AutoplayPlacesTest, EveryFlavorsPictureOnTheShelves) {
    GameMaster::getInstance()->goToFlavorPickLayer();
    frame();
    auto* shelves = runningLayer<FlavorPickLayer>();
    ASSERT_NE(shelves, nullptr);
    step(3);  // the showcase scroll settles, as the autoplay waits for it
    RETableView* table = testsupport::childByTag<RETableView>(shelves, FlavorPickLayer::kTableTag);
    auto picture = [&](int flavor) -> Node* {
        TableViewCell* cell = table->getCell(flavor / FlavorPickLayer::kFlavorsPerRow);
        return cell ? cell->getChildByTag(flavor) : nullptr;
    };
    int firstOnLastShelf = FlavorPickLayer::kFlavorsPerRow * (FlavorPickLayer::kRowCount - 1);
    for (int flavor = 0; flavor < firstOnLastShelf; ++flavor)
        EXPECT_TRUE(covers(picture(flavor), places::flavorPicture(flavor))) << flavor;
    drag({320, 300}, {320, 800}, 20);  // the autoplay's scroll to the end
    step(2);
    for (int flavor = firstOnLastShelf; flavor < Config::kFlavorCount; ++flavor) {
        EXPECT_TRUE(places::isOnLastShelf(flavor));
        EXPECT_TRUE(covers(picture(flavor), places::flavorPicture(flavor))) << flavor;
    }
}
