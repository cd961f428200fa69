#pragma once

#include "engine/ui/TableViewDelegate.h"

namespace engine {
class Event;
class Touch;
}  // namespace engine

// Told by an RETableView which cell a tap hit, together with the touch, so
// that the client can find the picture inside the cell under the finger. The
// engine's plain cellTouched must still be provided but an RETableView never
// calls it, nor any other engine table notification.
class RETableViewDelegate : public engine::TableViewDelegate {
  public:
    // A tap on `cell` of `table`: one finger began on it, did not drag and
    // lifted inside the table at `touch`'s location.
    virtual void tableCellTouchedWithTouch(engine::TableView* table, engine::TableViewCell* cell,
                                           engine::Touch* touch, engine::Event* event) = 0;
    // A finger on the table was taken away (the system cancelled it).
    virtual void tableCellTouchCancelled() {}
};
