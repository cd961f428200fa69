/*
 * Builds Number and Bool objects whose first reference goes to the autorelease pool, so a caller
 * that keeps one must retain it.
 */
#include "engine/base/Number.h"

namespace engine {

Number* Number::createInt(int64_t value) {
    auto* number = new Number();
    number->integer_ = value;
    number->autorelease();
    return number;
}

Number* Number::createDouble(double value) {
    auto* number = new Number();
    // A new Number starts as an integer; without this the readers would ignore real_.
    number->isInteger_ = false;
    number->real_ = value;
    number->autorelease();
    return number;
}

Bool* Bool::create(bool value) {
    auto* object = new Bool(value);
    object->autorelease();
    return object;
}

}  // namespace engine
