#pragma once

#include "engine/scene/Node.h"

namespace engine {

// One cell of a TableView: a plain node, placed by its lower-left corner, that
// knows the index it shows. A recycled cell has no index.
// Ownership: the table's container retains the cells it shows; the table
// retains recycled cells until they are dequeued or dropped.
class TableViewCell : public Node {
  public:
    static constexpr int kNoIndex = -1;

    static TableViewCell* create();

    // The index of the cell in its table (kNoIndex when not shown).
    int getIndex() const { return index_; }
    void setIndex(int index) { index_ = index; }
    // Forgets the index (the cell was recycled).
    void reset() { index_ = kNoIndex; }

    TableViewCell() = default;

  private:
    int index_ = kNoIndex;
};

}  // namespace engine
