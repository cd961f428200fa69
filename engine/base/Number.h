/*
 * Boxes numbers and truth values as Ref objects, so that containers of Ref can hold them. A Number
 * keeps its value in one of two fields, chosen by isInteger_, and its readers convert from that
 * field.
 */
#pragma once

#include <cstdint>

#include "engine/base/Ref.h"

namespace engine {

// A reference-counted number: an integer or a real, readable as either.
class Number : public Ref {
  public:
    static Number* createInt(int64_t value);
    static Number* createDouble(double value);

    bool isInteger() const { return isInteger_; }
    // The value must fit an int. A real loses its fraction: -2.9 gives -2.
    int intValue() const { return static_cast<int>(isInteger_ ? integer_ : real_); }
    int64_t int64Value() const { return isInteger_ ? integer_ : static_cast<int64_t>(real_); }
    float floatValue() const { return static_cast<float>(doubleValue()); }
    // Integers beyond 2^53 may be rounded: 9007199254740993 reads as 9007199254740992.
    double doubleValue() const { return isInteger_ ? static_cast<double>(integer_) : real_; }

  private:
    Number() = default;
    bool isInteger_ = true;
    int64_t integer_ = 0;
    double real_ = 0;
};

// A reference-counted truth value.
class Bool : public Ref {
  public:
    static Bool* create(bool value);
    bool value() const { return value_; }

  private:
    explicit Bool(bool value) : value_(value) {}
    bool value_;
};

}  // namespace engine
