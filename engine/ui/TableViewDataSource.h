#pragma once

#include "engine/math/Size.h"

namespace engine {

class TableView;
class TableViewCell;

// What a TableView shows: how many cells, the size of each and the cells
// themselves. A table asks again whenever it reloads or scrolls.
class TableViewDataSource {
  public:
    virtual ~TableViewDataSource() = default;
    // The size of cell `index` (only the extent along the scrolling direction is used).
    virtual Size cellSizeAt(TableView* table, int index) = 0;
    // The number of cells.
    virtual int numberOfCells(TableView* table) = 0;
    // The cell for `index`: a new cell, or one taken back with table->dequeueCell().
    virtual TableViewCell* cellAt(TableView* table, int index) = 0;
};

}  // namespace engine
