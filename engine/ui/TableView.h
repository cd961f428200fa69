#pragma once

#include <map>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/Vector.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TableViewCell.h"
#include "engine/ui/TableViewDataSource.h"
#include "engine/ui/TableViewDelegate.h"

namespace engine {

// A scroll view that shows a list of cells from a data source, in one column
// (vertical, the default) or one row (horizontal).
//
// Layout: cells follow each other along the scrolling direction, each as long
// as the data source's size for it; the container is as long as all cells and
// as wide as the view. Vertically, the fill order puts cell 0 at the top
// (TopDown, the default) or at the bottom (BottomUp). Only the cells in view
// exist: scrolling asks the data source for cells coming into view and
// recycles the ones leaving it (dequeueCell() hands them back).
//
// reloadData() recycles every cell, asks the data source again, recomputes the
// content size and shows the first cell: vertically top-down the offset becomes
// its minimum (cell 0 at the top), bottom-up (0, 0); horizontally x becomes 0.
//
// Touched cell: a touch that begins on a cell while it is the only finger on
// the table makes that cell the touched cell (highlighted); a second finger or a
// drag beyond the drag threshold forgets it (unhighlighted). When the finger
// lifts inside the table, the delegate hears cellTouched.
//
// Subclasses may override the touch handlers and reach the scroll view's own
// with ScrollView::onTouchEnded and the like.
// Ownership: the container retains the cells in view and the table retains
// recycled cells; the data source and delegate are not retained and must
// outlive the table.
class TableView : public ScrollView {
  public:
    enum class FillOrder { TopDown, BottomUp };

    // A table of `viewSize` showing `source`'s cells (laid out at once).
    static TableView* create(TableViewDataSource* source, const Size& viewSize,
                             Node* container = nullptr);
    bool initWithViewSize(const Size& viewSize, Node* container = nullptr) override;

    // Sets the data source and reloads.
    void setDataSource(TableViewDataSource* source);
    TableViewDataSource* getDataSource() const { return dataSource_; }
    // Sets the delegate (also the scroll view's delegate for did-scroll and did-zoom).
    void setDelegate(TableViewDelegate* delegate);
    TableViewDelegate* getDelegate() const { return tableDelegate_; }
    // Reloads when the order changes.
    void setFillOrder(FillOrder order);
    FillOrder getFillOrder() const { return fillOrder_; }
    // Reloads when the direction changes.
    void setDirection(Direction direction) override;

    // Rebuilds every cell and the content size and shows the first cell.
    void reloadData();
    // Asks the data source again for cell `index` if it is in view.
    void updateCellAt(int index);
    // A recycled cell to reuse, or null.
    TableViewCell* dequeueCell();
    // The cell shown for `index`, or null when it is not in view.
    TableViewCell* getCell(int index) const;
    // The number of cells as last asked of the data source.
    int getNumberOfCells() const { return static_cast<int>(positions_.size()) - 1; }
    // The cell the only finger on the table began on, until forgotten.
    TableViewCell* getTouchedCell() const { return touchedCell_.get(); }

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    // Reports a tap on the touched cell, then the scroll view's handling.
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

    void onEnter() override;

    TableView() = default;

  protected:
    // Forgets the touched cell without telling the delegate.
    void forgetTouchedCell() { touchedCell_ = nullptr; }
    // Tells the delegate the touched cell is no longer touched and forgets it.
    void unhighlightTouchedCell();
    // The index of the cell under `containerPoint` (container space), or kNoIndex.
    int indexAt(const Vec2& containerPoint) const;
    void onContentOffsetChanged() override;

  private:
    bool isHorizontal() const { return getDirection() == Direction::Horizontal; }
    void updateCellPositions();
    void updateContentSize();
    void showFirstCell();
    Vec2 cellOrigin(int index) const;
    float distanceAlong(const Vec2& containerPoint) const;
    void fillVisibleCells();
    void placeCell(int index);
    void recycle(int index);
    void trimRecycled();

    TableViewDataSource* dataSource_ = nullptr;
    TableViewDelegate* tableDelegate_ = nullptr;
    FillOrder fillOrder_ = FillOrder::TopDown;
    std::vector<float> positions_{0};  // where each cell starts along the direction, then the end
    std::map<int, RefPtr<TableViewCell>> shown_;
    Vector<TableViewCell*> recycled_;
    RefPtr<TableViewCell> touchedCell_;
    bool filling_ = false;
};

}  // namespace engine
