/*
 * Lays out a data source's cells in a row or column inside a scroll view and keeps just the cells
 * in view as children of the container. The running sums in positions_ drive the layout:
 * reloadData computes them, sizes the container from them and resets the offset. Offset changes
 * then arrive through onContentOffsetChanged, where fillVisibleCells recycles cells that left and
 * asks the source for new ones, which may reuse recycled cells through dequeueCell. On top of the
 * base touch handling, a cell is highlighted on touch and reported as tapped unless a drag, a
 * second finger or a cancel comes first.
 */
#include "engine/ui/TableView.h"

#include <algorithm>

#include "engine/ui/WidgetSupport.h"

namespace engine {

TableView* TableView::create(TableViewDataSource* source, const Size& viewSize, Node* container) {
    auto* table = new TableView();
    if (!table->initWithViewSize(viewSize, container)) {
        table->release();
        return nullptr;
    }
    table->autorelease();
    // Comes after initialisation because the reload it triggers needs the container. A null source
    // gives an empty table.
    table->setDataSource(source);
    return table;
}

bool TableView::initWithViewSize(const Size& viewSize, Node* container) {
    if (!ScrollView::initWithViewSize(viewSize, container))
        return false;
    // Replaces the base default of Both, since cells run along a single axis.
    ScrollView::setDirection(Direction::Vertical);
    return true;
}

void TableView::setDataSource(TableViewDataSource* source) {
    dataSource_ = source;
    reloadData();
}

void TableView::setDelegate(TableViewDelegate* delegate) {
    // The delegate is stored twice, here for cell events and in the base for scrolling and
    // zooming. The base setter is not virtual, so calling it through a ScrollView pointer sets
    // just the base's copy.
    tableDelegate_ = delegate;
    ScrollView::setDelegate(delegate);
}

void TableView::setFillOrder(FillOrder order) {
    if (order == fillOrder_)
        return;
    fillOrder_ = order;
    if (dataSource_)
        reloadData();
}

void TableView::setDirection(Direction direction) {
    if (direction == getDirection())
        return;
    ScrollView::setDirection(direction);
    if (dataSource_)
        reloadData();
}

// --- Layout ----------------------------------------------------------------------------------

void TableView::reloadData() {
    // The indices are copied first because recycle erases from shown_.
    std::vector<int> shown;
    for (const auto& entry : shown_)
        shown.push_back(entry.first);
    for (int index : shown)
        recycle(index);
    forgetTouchedCell();
    // The order matters: the content size comes from the positions, and the first offset from the
    // content size.
    updateCellPositions();
    updateContentSize();
    showFirstCell();  // also fills the cells in view
}

void TableView::updateCellPositions() {
    int count = dataSource_ ? std::max(0, dataSource_->numberOfCells(this)) : 0;
    // Entry i is where cell i starts and entry i + 1 where it ends, so lengths 40, 60 and 50 give
    // 0, 40, 100, 150. An empty table still has the one entry 0, which keeps back() valid.
    positions_.assign(static_cast<size_t>(count) + 1, 0);
    for (int i = 0; i < count; ++i) {
        Size size = dataSource_->cellSizeAt(this, i);
        // Negative lengths count as 0, keeping the positions in ascending order for the binary
        // searches.
        positions_[i + 1] =
            positions_[i] + std::max(0.f, isHorizontal() ? size.width : size.height);
    }
}

void TableView::updateContentSize() {
    float length = positions_.back();
    const Size& view = getViewSize();
    getContainer()->setContentSize(isHorizontal() ? Size(length, view.height)
                                                  : Size(view.width, length));
}

void TableView::showFirstCell() {
    bool topDown = !isHorizontal() && fillOrder_ == FillOrder::TopDown;
    // Top-down, cell 0 is at the container's upper end: content 500 high in a view 200 high starts
    // at y = -300.
    Vec2 offset = topDown ? Vec2(0, minContainerOffset().y) : Vec2(0, 0);
    setContentOffset(clampOffset(offset));
}

// The distance of `containerPoint` from the start of cell 0 along the direction.
float TableView::distanceAlong(const Vec2& containerPoint) const {
    if (isHorizontal())
        return containerPoint.x;
    if (fillOrder_ == FillOrder::TopDown)
        return positions_.back() - containerPoint.y;
    return containerPoint.y;
}

Vec2 TableView::cellOrigin(int index) const {
    if (isHorizontal())
        return {positions_[index], 0};
    // The origin is the cell's lower edge, and y points up, so the cell's end is subtracted. With
    // positions 0, 40, 100, 150, cell 0 sits at 110 and cell 2 at 0.
    if (fillOrder_ == FillOrder::TopDown)
        return {0, positions_.back() - positions_[index + 1]};
    return {0, positions_[index]};
}

int TableView::indexAt(const Vec2& containerPoint) const {
    float distance = distanceAlong(containerPoint);
    if (getNumberOfCells() <= 0 || distance < 0 || distance >= positions_.back())
        return TableViewCell::kNoIndex;
    // Finds the last cell starting at or before the distance. With positions 0, 40, 100, 150, a
    // distance of 40 gives cell 1, and cells of zero length are skipped.
    auto after = std::upper_bound(positions_.begin(), positions_.end(), distance);
    return std::clamp(static_cast<int>(after - positions_.begin()) - 1, 0, getNumberOfCells() - 1);
}

// --- Cells -----------------------------------------------------------------------------------

void TableView::onContentOffsetChanged() {
    fillVisibleCells();
}

void TableView::onEnter() {
    ScrollView::onEnter();
    fillVisibleCells();
}

// Recycles the cells that left the view and asks for the ones that came into it.
void TableView::fillVisibleCells() {
    // Data source and delegate callbacks below may scroll the table and lead back here; a nested
    // run would change shown_ under the loops.
    if (!dataSource_ || filling_)
        return;
    filling_ = true;
    int count = getNumberOfCells();
    float total = positions_.back();
    float zoom = getZoomScale() > 0 ? getZoomScale() : 1;
    const Size& view = getViewSize();
    Vec2 low = -getContentOffset() / zoom;  // the view's corners in container space
    Vec2 high = low + Vec2(view.width, view.height) / zoom;
    float from = distanceAlong(low), to = distanceAlong(high);
    // In a top-down table the distance falls as y rises, so the corners come out in reverse.
    if (from > to)
        std::swap(from, to);

    // This empty range stays when nothing is in view, so the shown cells are recycled and none is
    // placed.
    int first = 0, last = -1;
    if (count > 0 && to > 0 && from < total) {
        auto begin = positions_.begin(), end = positions_.end();
        first = static_cast<int>(std::upper_bound(begin, end, std::max(from, 0.f)) - begin) - 1;
        // lower_bound leaves out a cell that merely touches the far edge. With positions 0, 40,
        // 100, 150, the range 30 to 130 shows cells 0 to 2, and 30 to 100 shows cells 0 and 1.
        last = static_cast<int>(std::lower_bound(begin, end, std::min(to, total)) - begin) - 1;
        first = std::clamp(first, 0, count - 1);
        last = std::clamp(last, first, count - 1);
    }
    std::vector<int> leaving;
    for (const auto& entry : shown_) {
        if (entry.first < first || entry.first > last)
            leaving.push_back(entry.first);
    }
    // Recycling before placing lets the data source reuse the cells that have just left.
    for (int index : leaving)
        recycle(index);
    for (int index = first; index <= last; ++index) {
        if (!shown_.count(index))
            placeCell(index);
    }
    trimRecycled();
    filling_ = false;
}

void TableView::placeCell(int index) {
    RefPtr<TableViewCell> cell = dataSource_->cellAt(this, index);
    // A null cell leaves a gap and is not entered in shown_, so the next fill asks for it again.
    if (!cell)
        return;
    // A cell now in use must not be handed out again by dequeueCell.
    recycled_.eraseObject(cell.get());
    cell->setIndex(index);
    cell->setAnchorPoint({0, 0});
    cell->setPosition(cellOrigin(index));
    if (cell->getParent() != getContainer()) {
        // Without cleanup, so that moving the cell here does not stop its actions.
        cell->removeFromParentAndCleanup(false);
        getContainer()->addChild(cell.get());
    }
    shown_[index] = cell;
}

void TableView::recycle(int index) {
    auto it = shown_.find(index);
    if (it == shown_.end())
        return;
    // Holds the cell while it leaves shown_ and its parent. The delegate is called after the
    // erase, so getCell no longer finds the cell, though it is still attached.
    RefPtr<TableViewCell> cell = it->second;
    shown_.erase(it);
    if (tableDelegate_)
        tableDelegate_->cellWillRecycle(this, cell.get());
    if (touchedCell_ == cell)
        forgetTouchedCell();
    recycled_.pushBack(cell.get());
    cell->removeFromParentAndCleanup(true);
    cell->reset();
}

// Keeps no more recycled cells than are shown: enough for a data source that
// reuses cells, and no growing pile for one that always builds new ones.
void TableView::trimRecycled() {
    // At least one is kept even when no cell is shown; the oldest go first.
    size_t keep = std::max<size_t>(shown_.size(), 1);
    while (recycled_.size() > keep)
        recycled_.erase(0);
}

TableViewCell* TableView::dequeueCell() {
    if (recycled_.empty())
        return nullptr;
    TableViewCell* cell = recycled_.front();
    // Erasing drops the pool's reference, so the cell is kept alive by the autorelease pool until
    // the caller takes it.
    cell->retain();
    cell->autorelease();
    recycled_.erase(0);
    return cell;
}

TableViewCell* TableView::getCell(int index) const {
    auto it = shown_.find(index);
    return it == shown_.end() ? nullptr : it->second.get();
}

void TableView::updateCellAt(int index) {
    if (!dataSource_ || !shown_.count(index))
        return;
    // Replaces the cell without measuring it again: positions_ stays as it was, so a changed cell
    // size needs reloadData.
    recycle(index);
    placeCell(index);
}

// --- Touches -----------------------------------------------------------------------------------

void TableView::unhighlightTouchedCell() {
    if (!touchedCell_)
        return;
    RefPtr<TableViewCell> cell = touchedCell_;
    // Cleared before the callback, so a delegate that reloads the table does not trigger a second
    // unhighlight.
    touchedCell_ = nullptr;
    if (tableDelegate_)
        tableDelegate_->cellUnhighlighted(this, cell.get());
}

bool TableView::onTouchBegan(Touch* touch, Event* event) {
    if (!ScrollView::onTouchBegan(touch, event))
        return false;
    if (getTrackedTouches().size() == 1) {
        int index = indexAt(getContainer()->convertToNodeSpace(touch->getLocation()));
        // A touch beside the cells gives kNoIndex, for which getCell finds nothing.
        touchedCell_ = getCell(index);
        if (touchedCell_ && tableDelegate_)
            tableDelegate_->cellHighlighted(this, touchedCell_.get());
    } else {
        unhighlightTouchedCell();  // a second finger: no tap
    }
    return true;
}

void TableView::onTouchMoved(Touch* touch, Event* event) {
    ScrollView::onTouchMoved(touch, event);
    // Checked after the base handler, which is what sets the moved flag.
    if (touchedCell_ && isTouchMoved())
        unhighlightTouchedCell();
}

void TableView::onTouchEnded(Touch* touch, Event* event) {
    // Runs before the base handler, which stops tracking the touch. After a drag or a second
    // finger touchedCell_ is already null, so no tap is reported.
    if (touchedCell_ && getTrackedTouches().contains(touch)) {
        RefPtr<TableViewCell> cell = touchedCell_;
        unhighlightTouchedCell();
        bool inside =
            isShownWithParents(this) && getViewRectInWorld().containsPoint(touch->getLocation());
        if (inside && tableDelegate_)
            tableDelegate_->cellTouched(this, cell.get());
    }
    ScrollView::onTouchEnded(touch, event);
}

void TableView::onTouchCancelled(Touch* touch, Event* event) {
    ScrollView::onTouchCancelled(touch, event);
    unhighlightTouchedCell();
}

}  // namespace engine
