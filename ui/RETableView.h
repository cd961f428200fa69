#pragma once

#include "engine/ui/TableView.h"
#include "ui/RETableViewDelegate.h"

// The engine's table view, telling a delegate of its own about a tapped cell
// together with the touch, and about cancelled touches. Scrolling, bouncing,
// cell layout and recycling, and which cell counts as touched (one finger that
// began on it and has not dragged beyond the drag threshold) are the engine's.
// The engine's table delegate stays unset, so no highlight, engine
// cell-touched or did-scroll notification is sent. A hidden table (or one
// inside a hidden parent) reports nothing.
// Ownership: the data source and the delegate are not retained; they must
// outlive the table.
class RETableView : public engine::TableView {
  public:
    // A table of `size` over a fresh container showing `source`'s cells, laid
    // out at once (cell positions, content size, first cell in view); null if
    // the engine's setup fails.
    static RETableView* create(engine::TableViewDataSource* source, const engine::Size& size);

    // Sets the touch-reporting delegate (null for none); the engine delegate is untouched.
    void setDelegate(RETableViewDelegate* delegate) { touchDelegate_ = delegate; }
    RETableViewDelegate* getDelegate() const { return touchDelegate_; }

    // Reports a tap on the touched cell when the finger lifts inside the table,
    // forgets the touched cell, then ends the touch as the engine scroll view does.
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    // The engine table's cancel handling, then tableCellTouchCancelled.
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;

    RETableView() = default;

  private:
    // The table's bounding box in world points.
    engine::Rect boundsInWorld() const;

    RETableViewDelegate* touchDelegate_ = nullptr;
};
