/*
 * Formats printf-style messages and passes each finished line to stderr, the sink, or both. The
 * switch and the sink are shared by the whole process and have no lock.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace engine {

namespace {
bool printing = false;
// A function-local static is built on first use, so a log call from another file's static
// initializer finds it ready.
std::function<void(const std::string&)>& sink() {
    static std::function<void(const std::string&)> instance;
    return instance;
}
}  // namespace

void log(const char* format, ...) {
    if (!printing && !sink())
        return;  // nobody reads the line: not even formatted
    va_list args;
    va_start(args, format);
    va_list copy;
    // vsnprintf uses up the list it is given, so the measuring pass gets a copy and `args` stays
    // fresh for the writing pass.
    va_copy(copy, args);
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line;
    if (length > 0) {
        // "abc" measures 3 but needs 4 bytes, as vsnprintf also writes a terminator.
        std::vector<char> buffer(static_cast<size_t>(length) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        line.assign(buffer.data(), static_cast<size_t>(length));
    }
    va_end(args);
    while (!line.empty() && line.back() == '\n')
        line.pop_back();

    if (printing)
        std::fprintf(stderr, "%s\n", line.c_str());
    if (sink())
        sink()(line);
}

void assertLog(bool condition, const char* message) {
    if (!condition)
        log("assertion failed: %s", message);
}

void setLogPrinting(bool enabled) {
    printing = enabled;
}

void setLogSink(std::function<void(const std::string&)> sink_) {
    sink() = std::move(sink_);
}

}  // namespace engine
