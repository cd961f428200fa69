#pragma once

#include <string>

#include "engine/base/Ref.h"

namespace engine {

// A reference-counted text value, as held by arrays and dictionaries.
class String : public Ref {
  public:
    // A new autoreleased string holding `text`.
    static String* create(std::string text);
    // A new autoreleased string formatted printf-style.
    static String* createWithFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

    const std::string& value() const { return value_; }
    const char* c_str() const { return value_.c_str(); }
    int intValue() const;
    double doubleValue() const;
    bool boolValue() const;

  private:
    explicit String(std::string text) : value_(std::move(text)) {}
    std::string value_;
};

}  // namespace engine
