#pragma once

#include "engine/ui/ScrollViewDelegate.h"

namespace engine {

class TableView;
class TableViewCell;

// Told what happens to a TableView's cells, besides the scroll view's
// did-scroll and did-zoom notifications. Only cellTouched must be provided.
class TableViewDelegate : public ScrollViewDelegate {
  public:
    // A tap on `cell`: one finger began on it, did not drag and lifted inside the table.
    virtual void cellTouched(TableView* table, TableViewCell* cell) = 0;
    // A finger came down on `cell`.
    virtual void cellHighlighted(TableView* table, TableViewCell* cell) { (void)table, (void)cell; }
    // The finger on `cell` dragged, lifted or was taken away.
    virtual void cellUnhighlighted(TableView* table, TableViewCell* cell) {
        (void)table, (void)cell;
    }
    // `cell` scrolled out of view (or the table reloads) and is about to be recycled.
    virtual void cellWillRecycle(TableView* table, TableViewCell* cell) { (void)table, (void)cell; }
};

}  // namespace engine
