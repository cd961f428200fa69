/*
 * Builds autoreleased text objects and reads their text as a number or a truth value. The numeric
 * readers use atoi and atof, which report no errors: "12px" gives 12 and "abc" gives 0.
 */
#include "engine/base/String.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace engine {

String* String::create(std::string text) {
    auto* string = new String(std::move(text));
    string->autorelease();
    return string;
}

String* String::createWithFormat(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    // The measuring pass uses up its list, so it works on a copy.
    va_copy(copy, args);
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    // An empty result or a formatting error (negative length) leaves `text` empty; the caller
    // still gets an object.
    if (length > 0) {
        std::vector<char> buffer(static_cast<size_t>(length) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        text.assign(buffer.data(), static_cast<size_t>(length));
    }
    va_end(args);
    return create(std::move(text));
}

int String::intValue() const {
    return std::atoi(value_.c_str());
}

double String::doubleValue() const {
    return std::atof(value_.c_str());
}

bool String::boolValue() const {
    // The match is exact: "no" is false, but "No" and "0.0" are true.
    return !value_.empty() && value_ != "0" && value_ != "false" && value_ != "no";
}

}  // namespace engine
