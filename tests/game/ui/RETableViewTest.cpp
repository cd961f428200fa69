/*
 * Plays touch gestures on a RETableView and checks that only a clean tap is reported, with its
 * cell and touch. One object serves as both data source and delegate, and it also counts the
 * engine's own callbacks, which must stay at zero. The gestures live in a table and run through
 * one parameterized test. After each gesture, the table must hold no touched cell and no tracked
 * finger.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/events/Touch.h"
#include "engine/scene/Scene.h"
#include "tests/support/game/GameFixture.h"
#include "ui/RETableView.h"

using namespace engine;

namespace {

// Ten cells of 300 x 100, and a record of what the table reports.
class Rows : public TableViewDataSource, public RETableViewDelegate {
  public:
    // Ten cells of 100 give content 1000 high, from which the offsets in the tests follow.
    Size cellSizeAt(TableView*, int) override { return {300, 100}; }
    int numberOfCells(TableView*) override { return 10; }
    TableViewCell* cellAt(TableView*, int) override { return TableViewCell::create(); }

    // These three are the engine's reports. They share one counter because the tests expect none
    // of them to arrive, not even a scroll during a drag.
    void cellTouched(TableView*, TableViewCell*) override { ++engineTaps; }
    void cellHighlighted(TableView*, TableViewCell*) override { ++engineTaps; }
    void didScroll(ScrollView*) override { ++engineTaps; }
    // Checks that the cell's index leads back to the same cell, then keeps the index and the place
    // of the touch.
    void tableCellTouchedWithTouch(TableView* table, TableViewCell* cell, Touch* touch,
                                   Event*) override {
        EXPECT_EQ(table->getCell(cell->getIndex()), cell);
        taps.push_back(cell->getIndex());
        tapPoints.push_back(touch->getLocation());
    }
    void tableCellTouchCancelled() override { ++cancels; }

    int engineTaps = 0;
    std::vector<int> taps;
    std::vector<Vec2> tapPoints;
    int cancels = 0;
};

}  // namespace

// A 300 x 300 table at (100, 100): cell 0 at the top (y 300..400), cell 2 at the bottom.
class RETableViewTest : public testsupport::GameFixture {
  protected:
    // The rows are handed over at creation because the table asks them for sizes and cells while
    // it is laid out.
    void SetUp() override {
        GameFixture::SetUp();
        table_ = RETableView::create(&rows_, {300, 300});
        ASSERT_NE(table_, nullptr);
        table_->setDelegate(&rows_);
        table_->setPosition(100, 100);
        Scene* scene = Scene::create();
        scene->addChild(table_);
        director()->runWithScene(scene);
        frame();
    }
    Rows rows_;
    RETableView* table_ = nullptr;
};

TEST_F(RETableViewTest, IsLaidOutAtCreation) {
    RETableView* table = RETableView::create(&rows_, {300, 300});
    EXPECT_EQ(table->getContainer()->getContentSize(), Size(300, 1000));
    // The table starts at its top: 300 - 1000 = -700. No reload, scene or frame is needed for
    // that.
    EXPECT_EQ(table->getContentOffset(), Vec2(0, -700));
    EXPECT_NE(table->getCell(0), nullptr);
    EXPECT_EQ(table->TableView::getDelegate(), nullptr);
}

// Declared early because Gesture's function takes the fixture, which is defined only further down.
class RETableViewGestureTest;

// A gesture and what must come of it: the cells tapped, in order, and the number of cancels
// reported.
struct Gesture {
    std::string name;
    std::function<void(RETableViewGestureTest&)> play;
    std::vector<int> taps;
    int cancels;
};

// GoogleTest finds this by its name and argument type and prints the gesture's name in messages
// instead of raw bytes.
void PrintTo(const Gesture& gesture, std::ostream* out) {
    *out << gesture.name;
}

// The using lines make protected members public, since the gestures are lambdas outside the class
// and could not call them otherwise.
class RETableViewGestureTest : public RETableViewTest,
                               public ::testing::WithParamInterface<Gesture> {
  public:
    // Gestures need the fixture's input helpers.
    using RETableViewTest::table_;
    using RETableViewTest::touchCancel;
    using RETableViewTest::touchDown;
    using RETableViewTest::touchMove;
    using RETableViewTest::touchUp;
};

TEST_P(RETableViewGestureTest, ReportsOnlyTaps) {
    GetParam().play(*this);
    EXPECT_EQ(rows_.taps, GetParam().taps);
    EXPECT_EQ(rows_.cancels, GetParam().cancels);
    EXPECT_EQ(rows_.engineTaps, 0);
    EXPECT_EQ(table_->getTouchedCell(), nullptr);
    EXPECT_TRUE(table_->getTrackedTouches().empty());
}

namespace {

// Cells count down from the table's top edge at y 400. A touch at y 250 is 150 below it and so in
// cell 1; y 380 is 20 below it, in cell 0.
const Gesture kGestures[] = {
    {"TapOnTheMiddleCell",
     [](RETableViewGestureTest& t) {
         t.touchDown(250, 250);
         t.touchMove(250, 253);  // a wobble below the drag threshold
         t.touchUp(250, 253);
     },
     {1},
     0},
    {"TapOnTheTopCell",
     [](RETableViewGestureTest& t) {
         t.touchDown(150, 380);
         t.touchUp(150, 380);
     },
     {0},
     0},
    {"Drag",
     [](RETableViewGestureTest& t) {
         // The finger ends on a cell, but the content has moved with it. That is neither a tap nor
         // a cancel, so both counts stay empty.
         t.touchDown(250, 150);
         t.touchMove(250, 200);
         t.touchMove(250, 250);
         t.touchUp(250, 250);
     },
     {},
     0},
    // Sideways moves do not count as a drag in a vertical table; the finger
    // still lifted outside it.
    {"EndOutsideTheTable",
     [](RETableViewGestureTest& t) {
         t.touchDown(395, 250);
         t.touchMove(420, 250);
         t.touchUp(420, 250);
     },
     {},
     0},
    {"SecondFinger",
     [](RETableViewGestureTest& t) {
         // Both fingers are still and lift over cells, yet a second finger spoils the tap for
         // both. The last argument tells the fingers apart.
         t.touchDown(250, 250, 0);
         t.touchDown(150, 150, 1);
         t.touchUp(150, 150, 1);
         t.touchUp(250, 250, 0);
     },
     {},
     0},
    {"HiddenOnEnd",
     [](RETableViewGestureTest& t) {
         t.touchDown(250, 250);
         t.table_->setVisible(false);
         t.touchUp(250, 250);
     },
     {},
     0},
    {"Cancelled",
     [](RETableViewGestureTest& t) {
         t.touchDown(250, 250);
         t.touchCancel(250, 250);
     },
     {},
     1},
    {"HiddenOnCancel",
     [](RETableViewGestureTest& t) {
         t.touchDown(250, 250);
         // The table's own flag stays true here, so its parents must count too. The cancel goes
         // unreported but still clears the touch.
         t.table_->getParent()->setVisible(false);
         t.touchCancel(250, 250);
     },
     {},
     0},
};

}  // namespace

// The names become part of the test names, so each must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Gestures, RETableViewGestureTest, ::testing::ValuesIn(kGestures),
                         [](const auto& info) { return info.param.name; });

TEST_F(RETableViewTest, ATapHandsOverItsTouchAndAWithoutDelegateTableStaysQuiet) {
    touchDown(230, 260);
    touchUp(232, 262);
    ASSERT_EQ(rows_.tapPoints.size(), 1u);
    // The touch handed over shows where the finger lifted, not (230, 260), where it went down.
    EXPECT_EQ(rows_.tapPoints[0], Vec2(232, 262));

    table_->setDelegate(nullptr);
    touchDown(230, 260);
    touchUp(230, 260);
    // Still 1 from the first half: without a delegate the second tap goes nowhere.
    EXPECT_EQ(rows_.taps.size(), 1u);
    EXPECT_EQ(rows_.engineTaps, 0);
}
