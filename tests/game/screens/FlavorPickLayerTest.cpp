/*
 * Exercises the scrolling list of flavors: its layout, the scroll it plays on arrival, choosing by
 * a tap, touches that must choose nothing, the return from another scene, and the hint's place on
 * two window shapes. Building the list leaves the game's flavor at the last one, so that value
 * also serves as the sign that nothing was chosen. Positions are read from the table's content
 * offset, where 0 shows the last shelf and a negative offset shows shelves above it. Tests that
 * touch pictures first let the arrival scroll end, because the pictures move with it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/Config.h"
#include "core/GameMaster.h"
#include "core/VisibleRect.h"
#include "engine/app/View.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "screens/FlavorPickLayer.h"
#include "screens/MixLayer.h"
#include "tests/support/Nodes.h"
#include "tests/support/game/GameFixture.h"

using namespace engine;

class FlavorPickLayerTest : public testsupport::GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Differs from the last flavor, so the first test can tell that building the list changed
        // the value.
        GameMaster::getInstance()->setFlavor(3);
        GameMaster::getInstance()->goToFlavorPickLayer();
        frame();
        screen_ = runningLayer<FlavorPickLayer>();
        ASSERT_NE(screen_, nullptr);
        table_ = testsupport::childByTag<RETableView>(screen_, FlavorPickLayer::kTableTag);
        ASSERT_NE(table_, nullptr);
    }
    // The world centre of flavor `flavor`'s picture (its row must be in view).
    Vec2 pictureCentre(int flavor) {
        // Whole division finds the row and the flavor number itself is the picture's tag: with
        // three to a row, flavor 10 is in cell 3 under tag 10.
        TableViewCell* cell = table_->getCell(flavor / FlavorPickLayer::kFlavorsPerRow);
        // EXPECT is used here because a fatal ASSERT cannot stand in a function that returns a
        // value; the null cases are caught by hand and give the zero point.
        EXPECT_NE(cell, nullptr) << flavor;
        Node* picture = cell ? cell->getChildByTag(flavor) : nullptr;
        EXPECT_NE(picture, nullptr) << flavor;
        if (!picture)
            return {};
        Size size = picture->getContentSize();
        return picture->convertToWorldSpace({size.width / 2, size.height / 2});
    }
    // Lets the showcase scroll run to its end.
    void settle() { step(2.2f); }
    // Both pointers belong to the screen opened last, so a test that enters the screen again must
    // look them up again.
    FlavorPickLayer* screen_ = nullptr;
    RETableView* table_ = nullptr;
};

constexpr int kLastFlavor = Config::kFlavorCount - 1;

TEST_F(FlavorPickLayerTest, BuildsEveryFlavorOnShelvesOfThreeAndShowsNoButton) {
    EXPECT_EQ(GameMaster::getInstance()->getFlavor(), kLastFlavor);  // left by building the list
    ASSERT_EQ(screen_->getFlavorNames().size(), static_cast<size_t>(Config::kFlavorCount));
    for (int f = 0; f < Config::kFlavorCount; ++f) {
        std::string name = Config::getFlavorName(f);
        EXPECT_EQ(screen_->getFlavorNames()[f]->value(), "flavor/" + name + "/" + name + ".png");
    }
    // Adding 2 before the division rounds up: 12 flavors give 14 / 3 = 4 shelves, and 13 would
    // give 5.
    const int shelves = (Config::kFlavorCount + 2) / 3;
    EXPECT_EQ(FlavorPickLayer::kRowCount, shelves);
    EXPECT_EQ(table_->getNumberOfCells(), shelves);
    // Shelves of 303 and a last one of 503 (four for twelve flavors: 1412).
    const float height = 303.f * (shelves - 1) + 503;
    // The last shelf is 200 taller than the others: 303 * 3 + 503 = 1412 for four shelves.
    EXPECT_EQ(table_->getContainer()->getContentSize(), Size(768, height));
    EXPECT_EQ(table_->getViewSize(), Size(768, 1009));
    EXPECT_EQ(table_->getPosition(), Vec2(-60, 0));
    // With a content height of 1412 this is 1009 - 1412 = -403.
    EXPECT_EQ(table_->getContentOffset(), Vec2(0, 1009 - height));  // the first shelf at the top
    // The cast makes both sides the same pointer type; a base part of an object can have another
    // address than the object itself.
    EXPECT_EQ(table_->getDelegate(), static_cast<RETableViewDelegate*>(screen_));
    for (Button* button :
         {testsupport::childByTag<engine::Button>(screen_, BaseLayer::kNextTag),
          testsupport::childByTag<engine::Button>(screen_, BaseLayer::kResetTag),
          testsupport::childByTag<engine::Button>(screen_, BaseLayer::kLastPageTag),
          testsupport::childByTag<engine::Button>(screen_, BaseLayer::kFavoritesTag),
          testsupport::childByTag<engine::Button>(screen_, BaseLayer::kHomeTag),
          testsupport::childByTag<engine::Button>(screen_, BaseLayer::kMoreGamesTag)}) {
        EXPECT_FALSE(button->isVisible());
    }
    EXPECT_TRUE(testsupport::childByTag<engine::Sprite>(screen_, BaseLayer::kHintTag)->isVisible());
    ASSERT_NE(screen_->getBackground(), nullptr);
    EXPECT_GT(screen_->getBackground()->getContentSize().width, 0);

    TableViewCell* first = table_->getCell(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getChildByTag(2)->getPosition(), Vec2(598, 115));
}

TEST_F(FlavorPickLayerTest, TheShowcaseRunsToTheLastShelfAndBackOnce) {
    step(1.2f);  // the first scroll ended at 1 s
    // The scroll runs 100 past the resting end at 0 before it turns back.
    EXPECT_EQ(table_->getContentOffset(), Vec2(0, 100));
    // The table returns a cell for a row in view, so this shows that the fourth shelf was reached.
    EXPECT_NE(table_->getCell(3), nullptr);
    step(0.6f);  // the second started at 1.5 s
    // At 1.8 s the list is on its way from 100 to -400, so only the sign is checked, not an exact
    // place.
    EXPECT_LT(table_->getContentOffset().y, 0);
    step(0.4f);
    EXPECT_EQ(table_->getContentOffset(), Vec2(0, -400));
    // A repeating showcase would have moved the list within these three seconds.
    step(3);
    EXPECT_EQ(table_->getContentOffset(), Vec2(0, -400));
}

struct FlavorTap {
    int flavor;
    bool scrollToTheEnd;  // the last shelf is out of view once the showcase settles
};

// GoogleTest finds this overload by the argument's type and prints the flavor in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const FlavorTap& tap, std::ostream* out) {
    *out << "flavor " << tap.flavor;
}

class FlavorPickTapTest : public FlavorPickLayerTest,
                          public ::testing::WithParamInterface<FlavorTap> {};

TEST_P(FlavorPickTapTest, ATapOnAPictureChoosesItsFlavor) {
    settle();
    if (GetParam().scrollToTheEnd) {
        // The list rests at -400 and a drag moves 500 upwards, so one is normally enough. The
        // bound on the count ends the loop even if the list does not move.
        for (int drags = 0; drags < FlavorPickLayer::kRowCount && table_->getContentOffset().y < 0;
             ++drags) {
            drag({320, 300}, {320, 800}, 20);
            step(0.5f);
        }
        step(2);
        // The pause before this lets the list spring back from an overshoot, so it must rest at
        // exactly 0.
        ASSERT_EQ(table_->getContentOffset(), Vec2(0, 0));
    } else if (!table_->getCell(GetParam().flavor / FlavorPickLayer::kFlavorsPerRow)) {
        // More shelves than four: the showcase leaves the first ones above the view.
        for (int drags = 0; drags < FlavorPickLayer::kRowCount; ++drags) {
            // Dragging down the screen's y axis brings back the shelves above, the opposite of the
            // loop for the last shelf.
            drag({320, 800}, {320, 300}, 20);
            step(0.5f);
        }
        step(2);
    }
    Vec2 centre = pictureCentre(GetParam().flavor);
    // A cell can exist while its picture's centre is cut off by the table's edge; a tap there
    // would test nothing.
    ASSERT_TRUE(table_->getViewRectInWorld().containsPoint(centre));
    // Clears the record of earlier sounds, so the count of exactly one below belongs to this tap.
    engine::AudioEngine::getInstance()->clearStartedSounds();
    tap(centre.x, centre.y);
    EXPECT_EQ(GameMaster::getInstance()->getFlavor(), GetParam().flavor);
    const auto& started = engine::AudioEngine::getInstance()->startedEffects();
    EXPECT_EQ(std::count(started.begin(), started.end(), FlavorPickLayer::kChooseSound), 1);
    EXPECT_TRUE(runUntil([this] { return runningLayer<MixLayer>() != nullptr; }, 1));
}

// The generated names must be unique within the suite, so a flavor may appear in this list once.
INSTANTIATE_TEST_SUITE_P(Shelves, FlavorPickTapTest,
                         ::testing::Values(FlavorTap{6, false},  // left of the third shelf
                                           FlavorTap{10, true},  // middle of the fourth shelf
                                           FlavorTap{0, false}, FlavorTap{5, false},
                                           FlavorTap{kLastFlavor, true}),
                         [](const auto& info) {
                             return "Flavor" + std::to_string(info.param.flavor);
                         });

TEST_F(FlavorPickLayerTest, DragsAndTouchesBesideThePicturesChooseNothing) {
    settle();
    Vec2 six = pictureCentre(6);
    // The touch starts on a picture but moves by 60, which must count as scrolling and not as a
    // choice.
    drag(six, six + Vec2(0, 60), 6);
    step(2);
    // Between two pictures of the second shelf, and on the shelf board under them.
    Vec2 three = pictureCentre(3), four = pictureCentre(4);
    // The centres were read after the drag had settled, since scrolling shifts them. This point is
    // halfway between two neighbours.
    tap((three.x + four.x) / 2, three.y);
    tap(four.x, four.y - 112);
    EXPECT_EQ(GameMaster::getInstance()->getFlavor(), kLastFlavor);
    EXPECT_EQ(runningLayer<FlavorPickLayer>(), screen_);
}

TEST_F(FlavorPickLayerTest, ComingBackHidesNextAndShowsTheTopAgain) {
    settle();
    // Shown by force, so the later check proves that coming back hides the button and not that it
    // was hidden all along.
    testsupport::childByTag<engine::Button>(screen_, BaseLayer::kNextTag)->setVisible(true);
    Scene* cover = Scene::create();
    cover->addChild(Layer::create());
    director()->pushScene(cover);
    // A frame follows the push and the pop, so that each scene change takes effect before the next
    // step.
    frame();
    director()->popScene();
    frame();
    ASSERT_EQ(runningLayer<FlavorPickLayer>(), screen_);
    EXPECT_FALSE(
        testsupport::childByTag<engine::Button>(screen_, BaseLayer::kNextTag)->isVisible());
    EXPECT_EQ(table_->getContentOffset(),
              Vec2(0, 1009 - table_->getContainer()->getContentSize().height));
    EXPECT_NE(table_->getCell(0)->getChildByTag(0), nullptr);  // pictures rebuilt after the purge
    EXPECT_GT(table_->getCell(0)->getChildByTag(0)->getContentSize().width, 0);
}

// The hint covers no cupcake once the shelves rest: it leaves on a 2:3 window, and
// stays below the shelves on a tall phone, which has room there.
TEST_F(FlavorPickLayerTest, TheHintCoversNoCupcakeOnceTheShelvesRest) {
    // The first window is 2:3 and the second 9:20. The visible rect and the view's design size are
    // set before the screen is entered, so it is laid out for that window.
    for (Size window : {Size(640, 960), Size(720, 1600)}) {
        VisibleRect::setupVisibleRect(window, {640, 960});
        Size real = VisibleRect::getRealDesignSize();
        director()->getOpenGLView()->setDesignResolutionSize(real.width, real.height,
                                                             ResolutionPolicy::ShowAll);
        GameMaster::getInstance()->goToFlavorPickLayer();
        frame();
        screen_ = runningLayer<FlavorPickLayer>();
        ASSERT_NE(screen_, nullptr);
        table_ = testsupport::childByTag<RETableView>(screen_, FlavorPickLayer::kTableTag);
        settle();
        step(0.5f);  // the hint's way out
        Sprite* hint = testsupport::childByTag<engine::Sprite>(screen_, BaseLayer::kHintTag);
        bool tall = window.height > 1500;
        EXPECT_EQ(hint->isVisible(), tall) << window.height;
        if (!hint->isVisible())
            continue;
        Rect hintBox = hint->getBoundingBox();
        // A shelf partly scrolled out of the table still has its full box, so each picture is
        // first cut down to the part that can be seen.
        for (int flavor = 0; flavor < Config::kFlavorCount; ++flavor) {
            TableViewCell* shelf = table_->getCell(flavor / 3);
            if (!shelf)
                continue;  // out of view
            Node* picture = shelf->getChildByTag(flavor);
            Rect box = picture->getBoundingBox();
            // The part of the picture the table shows.
            Rect view = table_->getViewRectInWorld();
            // The box is in the coordinates of the picture's parent, so the parent converts its
            // two corners.
            Vec2 low = picture->getParent()->convertToWorldSpace(box.origin);
            Vec2 high = picture->getParent()->convertToWorldSpace({box.getMaxX(), box.getMaxY()});
            low = {std::max(low.x, view.getMinX()), std::max(low.y, view.getMinY())};
            high = {std::min(high.x, view.getMaxX()), std::min(high.y, view.getMaxY())};
            // Nothing is left of a picture outside the view: with a view ending at y 1009, a
            // picture from 1050 to 1200 gets high.y 1009, below its low.y.
            if (high.x <= low.x || high.y <= low.y)
                continue;
            EXPECT_FALSE(hintBox.intersectsRect(Rect(low.x, low.y, high.x - low.x, high.y - low.y)))
                << "the hint covers flavor " << flavor;
        }
    }
}
