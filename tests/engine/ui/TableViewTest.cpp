/*
 * Tests a table view that asks a data source for cells, lays them out in a scrolling container and
 * recycles those that leave the view. One recording object acts as source and delegate, counting
 * the cells it builds and listing taps and highlights, so tests can compare what the table asked
 * for with what it shows. Touches go through the scroll view's drag detection first: a cell is
 * reported only if the finger never became a drag. A subclass near the end replaces the tap report
 * through the overridable touch handlers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/ui/TableView.h"
#include "tests/support/HeadlessGame.h"

using namespace engine;

namespace {

// A data source of cells with the given lengths that records what the table
// asks and reports; it builds a new cell for every request unless `reuse`.
struct Source : TableViewDataSource, TableViewDelegate {
    explicit Source(std::vector<float> lengths, float width = 768)
        : lengths(std::move(lengths)), width(width) {}

    Size cellSizeAt(TableView*, int index) override {
        return {width, lengths[static_cast<size_t>(index)]};
    }
    int numberOfCells(TableView*) override { return static_cast<int>(lengths.size()); }
    TableViewCell* cellAt(TableView* table, int index) override {
        // `dequeueCell` gives null when no recycled cell is waiting, and then a new one is built.
        // `built` therefore counts each request when `reuse` is off, and only the misses when it
        // is on.
        TableViewCell* cell = reuse ? table->dequeueCell() : nullptr;
        if (!cell) {
            cell = TableViewCell::create();
            ++built;
        }
        // Set on reused cells as well, since they still carry the tag of their former row.
        cell->setTag(1000 + index);
        return cell;
    }
    void cellTouched(TableView*, TableViewCell* cell) override {
        touched.push_back(cell->getIndex());
    }
    void cellHighlighted(TableView*, TableViewCell* cell) override {
        events.push_back("highlight " + std::to_string(cell->getIndex()));
    }
    void cellUnhighlighted(TableView*, TableViewCell* cell) override {
        events.push_back("unhighlight " + std::to_string(cell->getIndex()));
    }
    void cellWillRecycle(TableView*, TableViewCell*) override { ++recycled; }
    void didScroll(ScrollView*) override { ++scrolls; }

    std::vector<float> lengths;
    float width;
    bool reuse = false;
    int built = 0;
    int recycled = 0;
    int scrolls = 0;
    std::vector<int> touched;
    std::vector<std::string> events;
};

// Shown cell indices, in order.
std::vector<int> shownCells(TableView* table) {
    std::vector<int> shown;
    for (int i = 0; i < table->getNumberOfCells(); ++i) {
        // `getCell` returns null for a row that has no cell on show.
        if (table->getCell(i))
            shown.push_back(i);
    }
    return shown;
}

}  // namespace

class TableViewTest : public testsupport::HeadlessGame {
  protected:
    void SetUp() override {
        HeadlessGame::SetUp();
        scene_ = Scene::create();
        director()->runWithScene(scene_);
        frame();
    }

    // The flavor list: four shelves, the last one taller, in a 768 x 1009 view at (-60, 0).
    TableView* addShelves() {
        TableView* table = TableView::create(&shelves_, {768, 1009});
        table->setDelegate(&shelves_);
        table->setPosition(-60, 0);
        table->setDirection(ScrollView::Direction::Vertical);
        table->setFillOrder(TableView::FillOrder::TopDown);
        // Lays the rows out again once the direction and fill order are set, so the tests start
        // from the first row.
        table->reloadData();
        scene_->addChild(table, 1);
        return table;
    }

    Scene* scene_ = nullptr;
    Source shelves_{{303, 303, 303, 503}};
};

TEST_F(TableViewTest, ReloadShowsTheFirstRowAtTheTop) {
    TableView* table = addShelves();
    // The height is 3 * 303 + 503 = 1412, which makes the lowest offset 1009 - 1412 = -403.
    EXPECT_EQ(table->getContainer()->getContentSize(), Size(768, 1412));
    EXPECT_EQ(table->minContainerOffset(), Vec2(0, -403));
    EXPECT_EQ(table->getContentOffset(), Vec2(0, -403));
    EXPECT_EQ(shownCells(table), (std::vector<int>{0, 1, 2, 3}));
    // Rows are stacked downward from the top of the container: row 0 starts at 1412 - 303 = 1109
    // and the last row at 0.
    EXPECT_EQ(table->getCell(0)->getPosition(), Vec2(0, 1109));
    EXPECT_EQ(table->getCell(3)->getPosition(), Vec2(0, 0));
    EXPECT_FLOAT_EQ(table->getCell(0)->convertToWorldSpace({0, 303}).y, 1009) << "row 0 on top";

    int recycled = shelves_.recycled;
    table->setContentOffset({0, 0});  // the bottom of the list: row 0 leaves the view
    // At offset 0 the view shows container heights 0 to 1009. Row 0 starts at 1109 and is out; row
    // 1 starts at 806 and is partly in.
    EXPECT_EQ(shownCells(table), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(shelves_.recycled, recycled + 1);
    int built = shelves_.built;
    table->reloadData();
    EXPECT_EQ(table->getContentOffset(), Vec2(0, -403));
    EXPECT_EQ(shownCells(table), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(shelves_.built, built + 4) << "every cell is asked for again";
    EXPECT_EQ(table->getCell(2)->getTag(), 1002);
}

TEST_F(TableViewTest, FillOrderAndDirectionPlaceTheCells) {
    Source column({100, 100, 100}, 200);
    TableView* table = TableView::create(&column, {200, 250});
    // No `reloadData` follows, so changing the fill order has to place the cells anew by itself.
    table->setFillOrder(TableView::FillOrder::BottomUp);
    EXPECT_EQ(table->getContentOffset(), Vec2(0, 0));
    EXPECT_EQ(table->getCell(0)->getPosition(), Vec2(0, 0));
    EXPECT_EQ(table->getCell(2)->getPosition(), Vec2(0, 200));

    // The type strip: five 152-wide cells in a 638.4-wide view scroll sideways by 121.6.
    struct Strip : Source {
        // The empty list is never indexed, because both methods that read it are overridden here.
        Strip() : Source({}, 0) {}
        Size cellSizeAt(TableView*, int) override { return {152, 133}; }
        int numberOfCells(TableView*) override { return 5; }
    } strip;
    TableView* row = TableView::create(&strip, {638.4f, 133});
    row->setDirection(ScrollView::Direction::Horizontal);
    row->reloadData();
    row->setFillOrder(TableView::FillOrder::TopDown);
    EXPECT_EQ(row->getContainer()->getContentSize(), Size(760, 133));
    EXPECT_NEAR(row->minContainerOffset().x, -121.6f, 1e-3f);
    // In a horizontal table the top-down order does not shift the start: the row begins at offset
    // 0, not at the minimum.
    EXPECT_EQ(row->getContentOffset(), Vec2(0, 0)) << "the first cell at the left";
    EXPECT_EQ(row->getCell(3)->getPosition(), Vec2(456, 0));
    // The last cell starts at 4 * 152 = 608, just inside the 638.4-wide view, so it counts as
    // shown.
    EXPECT_EQ(shownCells(row), (std::vector<int>{0, 1, 2, 3, 4}));

    // Content shorter than the view rests at its top.
    Source shortList({100}, 200);
    TableView* shortTable = TableView::create(&shortList, {200, 250});
    // The offset is 250 - 100 = 150, positive because the content is shorter than the view.
    EXPECT_EQ(shortTable->getContentOffset(), Vec2(0, 150));
}

TEST_F(TableViewTest, ATapReportsTheCellADragNever) {
    TableView* table = addShelves();
    // At offset -403, y 800 is 1203 in the container, within row 0 (1109 to 1412). The next tap,
    // at y 50, is 453 there, within row 3 (0 to 503).
    tap(300, 800);  // row 0
    tap(300, 50);   // the visible part of row 3
    EXPECT_EQ(shelves_.touched, (std::vector<int>{0, 3}));
    EXPECT_EQ(shelves_.events, (std::vector<std::string>{"highlight 0", "unhighlight 0",
                                                         "highlight 3", "unhighlight 3"}));
    shelves_.events.clear();

    touchDown(300, 500);
    EXPECT_NE(table->getTouchedCell(), nullptr);
    touchMove(300, 505);  // within the threshold: still a tap
    EXPECT_NE(table->getTouchedCell(), nullptr);
    // Now 40 points from the start, the touch becomes a drag. The table lets go of the cell and
    // removes its highlight before the finger lifts.
    touchMove(300, 540);
    EXPECT_EQ(table->getTouchedCell(), nullptr);
    touchUp(300, 540);
    drag({300, 800}, {300, 600});
    EXPECT_EQ(shelves_.touched, (std::vector<int>{0, 3}));
    EXPECT_EQ(shelves_.events, (std::vector<std::string>{"highlight 1", "unhighlight 1",
                                                         "highlight 0", "unhighlight 0"}));
}

TEST_F(TableViewTest, SecondFingerOrEndingOutsideCancelsTheTap) {
    TableView* table = addShelves();
    touchDown(300, 800, 0);
    touchDown(300, 500, 1);
    // The second finger cancels the tap at once, and lifting either finger afterwards must not
    // bring it back.
    EXPECT_EQ(table->getTouchedCell(), nullptr);
    touchUp(300, 500, 1);
    touchUp(300, 800, 0);

    // Ending beyond the table's right edge (x 708) reports nothing; the finger did
    // not drag because the view only scrolls vertically.
    touchDown(690, 800);
    touchUp(720, 800);
    table->setVisible(false);
    tap(300, 800);
    EXPECT_TRUE(shelves_.touched.empty());
    table->setVisible(true);
    tap(300, 800);
    EXPECT_EQ(shelves_.touched, (std::vector<int>{0}));
}

TEST_F(TableViewTest, CellsAreRecycledWhileScrolling) {
    // The parentheses matter: this makes 100 lengths of 50, while braces would make a list of the
    // two values 100 and 50.
    Source list(std::vector<float>(100, 50), 300);
    list.reuse = true;
    TableView* table = TableView::create(&list, {300, 200});
    table->setDelegate(&list);
    scene_->addChild(table);
    EXPECT_EQ(shownCells(table), (std::vector<int>{0, 1, 2, 3}));
    for (int i = 0; i < 20; ++i)
        drag({150, 20}, {150, 190}, 5);
    EXPECT_LE(table->getChildrenCount(), 1u);
    // A 200-high view over 50-high rows touches at most five of them at a time, so the limit
    // leaves room for one more.
    EXPECT_LE(table->getContainer()->getChildrenCount(), 6u);
    EXPECT_LE(list.built, 12) << "recycled cells are dequeued";
    EXPECT_GT(list.recycled, 20);
    int first = shownCells(table).front();
    // A recycled cell has to take on the index of the row it now shows.
    EXPECT_EQ(table->getCell(first)->getIndex(), first);

    // A source that always builds new cells leaves no growing pile behind.
    Source fresh(std::vector<float>(100, 50), 300);
    TableView* other = TableView::create(&fresh, {300, 200});
    scene_->addChild(other);
    // The content is 5000 high, so the offset runs from 200 - 5000 = -4800 to 0 in 96 steps of 50,
    // passing each row once.
    for (int i = 0; i < 96; ++i)
        other->setContentOffset({0, other->getContentOffset().y + 50});
    EXPECT_EQ(shownCells(other).size(), 4u);
    EXPECT_EQ(other->getContainer()->getChildrenCount(), 4u);
    int dequeued = 0;
    // Each call takes one cell out of the store, so the loop empties it. The count must stay small
    // although this source never took a cell back.
    while (other->dequeueCell())
        ++dequeued;
    EXPECT_LE(dequeued, 4);
}

// A table that reports taps with their touch, built on the overridable handlers
// the way the game's own views are.
class TouchReportingTable : public TableView {
  public:
    static TouchReportingTable* create(TableViewDataSource* source, const Size& size) {
        auto* table = new TouchReportingTable();
        table->initWithViewSize(size);
        // Hands the creator's reference to the autorelease pool, so the caller has to add the
        // table to a parent to keep it.
        table->autorelease();
        table->setDataSource(source);
        return table;
    }
    void onTouchEnded(Touch* touch, Event* event) override {
        if (!isVisible())
            return;
        // The held cell is null once the touch has become a drag or a second finger came down, so
        // no further drag check is needed here.
        if (TableViewCell* cell = getTouchedCell()) {
            Rect box = getBoundingBox();
            // The bounding box is in the parent's coordinates and the touch in world ones, so the
            // origin is converted. The size is kept as it is.
            box.origin = getParent()->convertToWorldSpace(box.origin);
            if (box.containsPoint(touch->getLocation()))
                reports.push_back({cell->getIndex(), touch->getLocation()});
            // Comes after the report, which still reads the cell's index.
            forgetTouchedCell();
        }
        // Calls the scroll view's handler and not the table's, so dragging still ends properly
        // while the table's own tap report is skipped.
        ScrollView::onTouchEnded(touch, event);
    }
    void onTouchCancelled(Touch* touch, Event* event) override {
        TableView::onTouchCancelled(touch, event);
        ++cancels;
    }
    std::vector<std::pair<int, Vec2>> reports;
    int cancels = 0;
};

TEST_F(TableViewTest, SubclassesReportTapsWithTheirTouch) {
    TouchReportingTable* table = TouchReportingTable::create(&shelves_, {768, 1009});
    table->setPosition(-60, 0);
    scene_->addChild(table);
    table->reloadData();
    tap(100, 750);
    drag({100, 750}, {100, 500});
    touchDown(100, 750);
    touchCancel(100, 750);
    // Only the tap leaves a report; the drag and the cancelled touch add none.
    ASSERT_EQ(table->reports.size(), 1u);
    EXPECT_EQ(table->reports[0].first, 0);
    EXPECT_EQ(table->reports[0].second, Vec2(100, 750));
    EXPECT_EQ(table->cancels, 1);
    EXPECT_TRUE(shelves_.touched.empty()) << "the table's own cell-touched path did not run";

    // A hidden table skips the base handling; the next touches still work.
    touchDown(100, 300);
    table->setVisible(false);
    touchUp(100, 300);
    table->setVisible(true);
    table->setContentOffset({0, -403});
    drag({100, 300}, {100, 600});
    // The finger rises by 300. The bound of 250 leaves room for the threshold.
    EXPECT_GT(table->getContentOffset().y, -403 + 250);
}
