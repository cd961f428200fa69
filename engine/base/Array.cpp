/*
 * Hands out new arrays already autoreleased, so a caller keeping one must retain it.
 */
#include "engine/base/Array.h"

namespace engine {

Array* Array::create() {
    auto* array = new Array();
    array->autorelease();
    return array;
}

}  // namespace engine
