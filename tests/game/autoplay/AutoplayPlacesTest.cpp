/*
 * Holds the autoplay's fixed touch points against the real screens. Each test opens a screen, lets
 * it settle, and checks that a point from autoplay::places falls inside the box of the node it is
 * meant for. Where the autoplay drags, the test usually plays the same drag and checks its effect,
 * since later points are valid only after it. The decoration tests use a fixture of their own,
 * which opens that screen.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "autoplay/AutoplayPlaces.h"
#include "core/AudioController.h"
#include "engine/math/Rect.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Menu.h"
#include "screens/BakeLayer.h"
#include "screens/MixLayer.h"
#include "share/FavLayer.h"
#include "share/FavManager.h"
#include "share/ScaleScrollView.h"
#include "share/ShareLayer.h"
#include "tests/game/decoration/CatalogueFiles.h"
#include "tests/game/decoration/DecorationScreen.h"
#include "tests/support/Nodes.h"

using namespace engine;
namespace places = autoplay::places;

namespace {

// Whether `node`'s box, where it is drawn, holds design point `at` (a 2:3
// window: the design area is the window).
bool covers(Node* node, Vec2 at) {
    // A child that is not found counts as not covered, so the check fails instead of crashing.
    if (!node)
        return false;
    // The point is taken into the node's own space, so the scale, rotation and position of the
    // node and its parents all count. Visibility does not: a hidden node can cover a point.
    Size size = node->getContentSize();
    return Rect(0, 0, size.width, size.height).containsPoint(node->convertToNodeSpace(at));
}

// Dialogs are opened with a callback, but this test only looks at where the buttons lie.
struct NoAnswer : DialogCallback {
    void onPositiveClick(void*) override {}
    void onNegativeClick(void*) override {}
};

}  // namespace

// The autoplay's touches land on the buttons they mean, on the screens as they
// are laid out: a layout change that moves a button fails here.
class AutoplayPlacesTest : public testsupport::GameFixture {
  protected:
    void SetUp() override { GameFixture::SetUp(); }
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
    // The menu's order matters: child 0 is the "no" button and child 1 the "yes". In the message
    // dialog child 0 is the "ok".
    EXPECT_TRUE(covers(question->getMenu()->getChildren()[1], places::kDialogYes));
    EXPECT_TRUE(covers(question->getMenu()->getChildren()[0], places::kDialogNo));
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
    // Favorites and reset share one place, so a layout change must move both or neither.
    EXPECT_TRUE(covers(screen->getChildByTag(BaseLayer::kResetTag), places::kFavoriteButton));
    EXPECT_TRUE(covers(screen->getChildByTag(BaseLayer::kHomeTag), places::kHome));
}

// Each drag takes the ingredient it means (the first oil bottle too, under the
// second) and drops it into the bowl; the spoon comes to rest under the finger
// and its whole circle stays inside the bowl.
TEST_F(AutoplayPlacesTest, TheMixingsDragsPutEachIngredientIntoTheBowlAndTheSpoonStirsThere) {
    GameMaster::getInstance()->goToMixLayer();
    frame();
    auto* mix = runningLayer<MixLayer>();
    ASSERT_NE(mix, nullptr);
    // The order must match kIngredientDrags, because one index picks both the node and its drag.
    const int tags[places::kIngredientCount] = {MixLayer::kFlourTag,     MixLayer::kFirstEggTag,
                                                MixLayer::kSecondEggTag, MixLayer::kMilkTag,
                                                MixLayer::kFirstOilTag,  MixLayer::kSecondOilTag};
    for (int i = 0; i < places::kIngredientCount; ++i) {
        // Looked up before the drag, because a used ingredient changes its tag and could no longer
        // be found by the old one.
        Node* ingredient = mix->getChildByTag(tags[i]);
        ASSERT_NE(ingredient, nullptr) << i;
        EXPECT_TRUE(covers(ingredient, places::kIngredientDrags[i].from)) << i;
        drag(places::kIngredientDrags[i].from, places::kIngredientDrags[i].to);
        EXPECT_EQ(ingredient->getTag(), MixLayer::kUsedTag) << i;  // taken, and in the bowl
    }
    // The count ends one above the six tags listed, so neither number can be derived from the
    // other.
    EXPECT_EQ(mix->getAddedCount(), 7);  // the batter is made
    step(1);                             // the spoon slides in
    EXPECT_TRUE(covers(mix->getChildByTag(MixLayer::kSpoonTag), places::kSpoon));
    Node* bowlNode = mix->getChildByTag(MixLayer::kBowlTag);
    Node* batter = bowlNode->getChildByTag(MixLayer::kBatterTag);
    ASSERT_NE(batter, nullptr);
    // The batter's position is relative to the bowl, so it is converted before being compared with
    // a design point.
    EXPECT_EQ(bowlNode->convertToWorldSpace(batter->getPosition()), places::kStirCentre);
    // The spoon's resting place must lie on the stirring circle, so that the stir starts where the
    // spoon is picked up.
    EXPECT_NEAR(places::kStirCentre.distance(places::kSpoon), places::kStirRadius, 0.1f);
    Rect bowl = bowlNode->getBoundingBox();
    // Samples the circle at 24 points, 15 degrees apart. The test is against the bowl's bounding
    // rectangle, not its round outline.
    for (int degrees = 0; degrees < 360; degrees += 15) {
        float angle = static_cast<float>(degrees) * 3.14159265f / 180;
        Vec2 at = places::kStirCentre + Vec2(places::kStirRadius * std::cos(angle),
                                             places::kStirRadius * std::sin(angle));
        EXPECT_TRUE(bowl.containsPoint(at)) << degrees;
    }
}

// The swipes close the oven and take the pan out; "ok" closes each message.
TEST_F(AutoplayPlacesTest, TheBakingsSwipesAndAnswers) {
    GameMaster::getInstance()->goToBakeLayer();
    frame();
    step(0.1f);
    auto* bake = runningLayer<BakeLayer>();
    ASSERT_NE(bake, nullptr);
    // The dialog is up as soon as the screen opens, and it is answered before the swipe is made.
    auto* question = static_cast<Dialog*>(bake->getChildByTag(BakeLayer::kSwipeInDialogTag));
    ASSERT_NE(question, nullptr);
    EXPECT_TRUE(covers(question->getMenu()->getChildren()[0], places::kDialogOk));
    answerDialog(question, 0);
    drag(places::kSwipeUp.from, places::kSwipeUp.to, 18);
    EXPECT_EQ(bake->getSwipeState(), BakeLayer::kBaking);
    // A little longer than the baking time, so that the closing dialog has been opened when it is
    // looked up.
    step(BakeLayer::kBakeSeconds + 0.2f);
    auto* done = static_cast<Dialog*>(bake->getChildByTag(BakeLayer::kDoneDialogTag));
    ASSERT_NE(done, nullptr);
    step(0.1f);
    EXPECT_TRUE(covers(done->getMenu()->getChildren()[0], places::kDialogOk));
    answerDialog(done, 0);
    drag(places::kSwipeDown.from, places::kSwipeDown.to, 18);
    // The pan on the layer is the sign that the swipe down was taken.
    EXPECT_NE(bake->getChildByTag(BakeLayer::kPanTag), nullptr);
}

// The gallery's back button; the drag rests the strip on the second picture,
// whose delete button is then where the autoplay taps it.
TEST_F(AutoplayPlacesTest, TheGallerysBackDragAndDelete) {
    // The pictures and their number must be in place before init(), and init() must run before the
    // gallery opens. The frame count asserted below confirms that both were found.
    for (int n : {0, 1}) {
        ASSERT_TRUE(testsupport::writePicture(dataDir() + "favImage_" + std::to_string(n) + ".png",
                                              640, 960, {220, 40, 40, 255}));
    }
    Settings::getInstance()->setIntegerForKey("fileNumber", 2);
    FavManager::getInstance()->init();
    GameMaster::getInstance()->goToFavLayer();
    frame();
    auto* gallery = runningLayer<FavLayer>();
    ASSERT_NE(gallery, nullptr);
    EXPECT_TRUE(covers(gallery->getChildByTag(FavLayer::kBackBtnTag), places::kGalleryBack));
    auto* carousel = testsupport::childByTag<ScaleScrollView>(gallery, FavLayer::kCarouselTag);
    ASSERT_NE(carousel, nullptr);
    ASSERT_EQ(carousel->getFrames().size(), 2u);
    // Checked before the drag: this is where the second picture lies while the strip still rests
    // on the first.
    EXPECT_TRUE(covers(carousel->getFrames()[1], places::galleryFrame(1)));
    drag(places::kGalleryToSecond.from, places::kGalleryToSecond.to, 20);
    step(0.5f);
    EXPECT_EQ(carousel->getCurIdx(), 1);
    Node* deleteButton = carousel->getChildByTag(ScaleScrollView::kDeleteBtnTag);
    // Needs a check of its own, because covers() would accept a hidden button.
    EXPECT_TRUE(deleteButton->isVisible());
    EXPECT_TRUE(covers(deleteButton, places::kDeleteFavorite));
}

TEST_F(DecorationLayerTest, TheAutoplaysTypeIconsUnitsAndUndoLieOnThem) {
    // Undo lies where the step screens have their last-page button, so the autoplay uses one place
    // for both.
    EXPECT_TRUE(covers(screen_->getChildByTag(DecorationLayer::kUndoTag), places::kLastPage));
    RETableView* strip =
        testsupport::childByTag<TypeSelView>(screen_, DecorationLayer::kTypeStripTag)
            ->getTypeSelTableView();
    for (int type = 0; type < places::kTypesInView; ++type) {
        Node* icon = strip->getCell(type)->getChildByTag(TypeSelView::kFirstIconTag + type);
        EXPECT_TRUE(covers(icon, places::typeIcon(type))) << type;
        // An icon can lie under the point and still be outside the strip's visible part, so both
        // checks are needed.
        EXPECT_TRUE(strip->getViewRectInWorld().containsPoint(places::typeIcon(type))) << type;
    }
    // The pen's icon is checked with the strip scrolled to its end; its place is valid only then.
    drag(places::kStripToEnd.from, places::kStripToEnd.to, 10);
    step(1.5f);
    // Fetched after the scroll, and asserted because a table may have no cell for a row out of
    // view.
    TableViewCell* penCell = strip->getCell(places::kPenType);
    ASSERT_NE(penCell, nullptr);
    EXPECT_TRUE(covers(penCell->getChildByTag(TypeSelView::kFirstIconTag + places::kPenType),
                       places::kPenIcon));
    // The same drag reversed brings the first types back into view for the tap that follows.
    drag(places::kStripToEnd.to, places::kStripToEnd.from, 10);
    step(1.5f);
    tapType(kFrosting);
    UnitSelView* panel = testsupport::childByTag<UnitSelView>(screen_, DecorationLayer::kPanelTag);
    ASSERT_NE(panel, nullptr);
    TableViewCell* firstRow = panel->getUnitSelTableView()->getCell(0);
    ASSERT_NE(firstRow, nullptr);
    // Only the first row is checked, in the position it has when the panel opens.
    for (int slot = 0; slot < UnitSelView::kUnitsPerRow; ++slot) {
        EXPECT_TRUE(covers(firstRow->getChildByTag(UnitSelView::kFirstFrameTag + slot),
                           places::unitFrame(slot)))
            << slot;
    }
}

// The frosting strokes and the bites lie on the frosting, on the decoration
// screen and on the share screen; the sticker drag takes the new specialty
// onto the frosting.
TEST_F(DecorationLayerTest, TheAutoplaysStrokesStickerAndBitesLieOnTheCupcake) {
    tapType(kFrosting);
    tapUnit(1);
    Node* frosting = make_->getFrosting();
    // Only the two ends of a stroke are checked, not the points between them.
    for (const places::Stroke& stroke : places::kFrostingStrokes) {
        EXPECT_TRUE(covers(frosting, stroke.from)) << stroke.from.x << "," << stroke.from.y;
        EXPECT_TRUE(covers(frosting, stroke.to)) << stroke.to.x << "," << stroke.to.y;
    }
    tapType(kSpecialty);
    tapUnit(1);
    tapType(kSprinkles);
    tapUnit(2);
    // The specialty lies above the sprinkle, which sits in the eat layer.
    Node* specialty = nullptr;
    // Of the decorations, the specialty is the one whose parent is the cupcake itself; the
    // sprinkle has another parent and is passed over. If several matched, the last would be taken.
    for (Node* decoration : make_->getDecorations())
        specialty = decoration->getParent() == make_ ? decoration : specialty;
    ASSERT_NE(specialty, nullptr);
    EXPECT_TRUE(covers(specialty, places::kNewSpecialtyOntoCake.from));
    EXPECT_TRUE(covers(frosting, places::kNewSpecialtyOntoCake.to));
    drag(places::kNewSpecialtyOntoCake.from, places::kNewSpecialtyOntoCake.to);
    // Shows that the drag took hold of the specialty rather than the sprinkle beneath, and left it
    // within one unit of the target.
    EXPECT_LT(specialty->getPosition().distance(places::kNewSpecialtyOntoCake.to), 1);

    press(testsupport::childByTag<engine::Button>(screen_, BaseLayer::kNextTag));
    // The change of screen takes time, so the condition is polled instead of being checked once.
    ASSERT_TRUE(runUntil([this] { return runningLayer<ShareLayer>() != nullptr; }, 7));
    frame();
    // The cupcake is fetched again through GameMaster, since the bites have to fit it as the share
    // screen shows it. A node of another type would give null.
    auto* shared = dynamic_cast<MakeLayer*>(GameMaster::getInstance()->getMakeNode());
    ASSERT_NE(shared, nullptr);
    for (Vec2 bite : places::kBites)
        EXPECT_TRUE(covers(shared->getFrosting(), bite)) << bite.x << "," << bite.y;
}

TEST_F(AutoplayPlacesTest, EveryFlavorsPictureOnTheShelves) {
    GameMaster::getInstance()->goToFlavorPickLayer();
    frame();
    auto* shelves = runningLayer<FlavorPickLayer>();
    ASSERT_NE(shelves, nullptr);
    step(3);  // the showcase scroll settles, as the autoplay waits for it
    RETableView* table = testsupport::childByTag<RETableView>(shelves, FlavorPickLayer::kTableTag);
    // The cell is looked up on each call, because scrolling can change which rows have one. A
    // flavor's row is its number divided by the flavors per row, and its tag is the number itself:
    // with three to a row, flavor 7 would be in row 2. A missing cell gives null, which covers()
    // reports as a failure.
    auto picture = [&](int flavor) -> Node* {
        TableViewCell* cell = table->getCell(flavor / FlavorPickLayer::kFlavorsPerRow);
        return cell ? cell->getChildByTag(flavor) : nullptr;
    };
    // The places of the upper shelves hold only with the table at its top, so it is brought back
    // there if the showcase ends elsewhere.
    if (!places::kShowcaseRestsAtTop) {  // the autoplay's scroll back to the top
        for (int i = 0; i < places::kShelfDragsToEnd; ++i) {
            drag(places::kShelvesToTop.from, places::kShelvesToTop.to, 20);
            step(0.3f);
        }
        // The longer wait lets the table finish gliding; the places are exact only at rest.
        step(2);
    }
    // With the table at its top, the flavors below this number are in view; the rest need the
    // scroll to the end.
    int firstOnLastShelf = FlavorPickLayer::kFlavorsPerRow * places::kShelvesInViewAtTop;
    for (int flavor = 0; flavor < firstOnLastShelf; ++flavor)
        EXPECT_TRUE(covers(picture(flavor), places::flavorPicture(flavor))) << flavor;
    // The upper shelves must be checked before this, as the scroll moves them away from their
    // places.
    for (int i = 0; i < places::kShelfDragsToEnd; ++i) {  // the autoplay's scroll
        drag(places::kShelvesToEnd.from, places::kShelvesToEnd.to, 20);
        step(0.3f);
    }
    step(2);
    for (int flavor = firstOnLastShelf; flavor < Config::kFlavorCount; ++flavor) {
        // The autoplay's own idea of the last shelf must agree with this split, or its place for
        // the flavor would belong to the other scroll position.
        EXPECT_TRUE(places::isOnLastShelf(flavor));
        EXPECT_TRUE(covers(picture(flavor), places::flavorPicture(flavor))) << flavor;
    }
}
