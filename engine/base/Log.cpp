/*
 * Sends printf-style lines to stderr, filtered by level, and to an optional sink that gets them
 * all. The public functions differ only in the level they pass to write(), which formats a line
 * once for both outputs. The threshold and the sink are process-wide and have no lock.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace engine {

namespace {

LogLevel printedFrom = LogLevel::Info;

// Built on first use, so logging works even from another file's static initialisers.
std::function<void(LogLevel, const std::string&)>& sink() {
    static std::function<void(LogLevel, const std::string&)> instance;
    return instance;
}

const char* prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Warning:
            return "warning: ";
        case LogLevel::Error:
            return "error: ";
        default:
            return "";
    }
}

void write(LogLevel level, const char* format, va_list args) {
    bool printed = level >= printedFrom;
    if (!printed && !sink())
        return;  // nobody reads the line: not even formatted
    va_list copy;
    // Measuring the length uses up a va_list, so it works on a copy and leaves args for the real
    // formatting.
    va_copy(copy, args);
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line;
    if (length > 0) {
        std::vector<char> buffer(static_cast<size_t>(length) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        line.assign(buffer.data(), static_cast<size_t>(length));
    }
    // Callers may end their format with a newline; stderr gets exactly one and the sink none.
    while (!line.empty() && line.back() == '\n')
        line.pop_back();

    if (printed)
        std::fprintf(stderr, "%s%s\n", prefix(level), line.c_str());
    if (sink())
        sink()(level, line);
}

}  // namespace

// A macro, because va_start must stand in the variadic function itself and name its last fixed
// parameter.
#define ENGINE_LOG_AT(level)    \
    va_list args;               \
    va_start(args, format);     \
    write(level, format, args); \
    va_end(args)

void log(LogLevel level, const char* format, ...) {
    ENGINE_LOG_AT(level);
}

void log(const char* format, ...) {
    ENGINE_LOG_AT(LogLevel::Debug);
}

void logInfo(const char* format, ...) {
    ENGINE_LOG_AT(LogLevel::Info);
}

void logWarning(const char* format, ...) {
    ENGINE_LOG_AT(LogLevel::Warning);
}

void logError(const char* format, ...) {
    ENGINE_LOG_AT(LogLevel::Error);
}

#undef ENGINE_LOG_AT

void assertLog(bool condition, const char* message) {
    if (!condition)
        logError("assertion failed: %s", message);
}

void setLogPrintedFrom(LogLevel level) {
    printedFrom = level;
}

LogLevel logPrintedFrom() {
    return printedFrom;
}

void setLogPrinting(bool everything) {
    printedFrom = everything ? LogLevel::Debug : LogLevel::Info;
}

void setLogSink(std::function<void(LogLevel, const std::string&)> sink_) {
    sink() = std::move(sink_);
}

}  // namespace engine
