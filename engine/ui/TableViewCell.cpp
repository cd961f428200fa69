/*
 * Makes autoreleased cells, which carry no index until one is set.
 */
#include "engine/ui/TableViewCell.h"

namespace engine {

TableViewCell* TableViewCell::create() {
    return makeAutoreleased<TableViewCell>();
}

}  // namespace engine
