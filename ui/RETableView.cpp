/*
 * Passes a tapped cell or a cancelled touch on to the table's own delegate, working around the
 * engine's handling, which still does the scrolling.
 */
#include "ui/RETableView.h"

#include "engine/events/Touch.h"
#include "engine/ui/WidgetSupport.h"

using namespace engine;

RETableView* RETableView::create(TableViewDataSource* source, const Size& size) {
    auto* table = new RETableView();
    if (!table->initWithViewSize(size)) {
        table->release();
        return nullptr;
    }
    table->autorelease();
    table->setDataSource(source);  // lays out the cells and the content size
    return table;
}

Rect RETableView::boundsInWorld() const {
    // The box is in the parent's coordinates, so the parent's transform takes it to world points,
    // where touch locations lie.
    Rect box = getBoundingBox();
    Node* parent = getParent();
    return parent ? parent->nodeToWorldTransform().apply(box) : box;
}

void RETableView::onTouchEnded(Touch* touch, Event* event) {
    // Holds a reference, so the cell outlives forgetTouchedCell() and whatever the delegate does
    // to the table.
    RefPtr<TableViewCell> cell = getTouchedCell();
    forgetTouchedCell();
    // Asked before the scroll view handles the end, while the finger still counts as tracked.
    bool tracked = getTrackedTouches().contains(touch);
    bool report = cell && tracked && touchDelegate_ && isShownWithParents(this) &&
                  boundsInWorld().containsPoint(touch->getLocation());
    if (report)
        touchDelegate_->tableCellTouchedWithTouch(this, cell.get(), touch, event);
    // The scroll view's own end, not the table's: the engine's cell-touched path never runs.
    ScrollView::onTouchEnded(touch, event);
}

void RETableView::onTouchCancelled(Touch* touch, Event* event) {
    TableView::onTouchCancelled(touch, event);
    if (touchDelegate_ && isShownWithParents(this))
        touchDelegate_->tableCellTouchCancelled();
}
