#pragma once

#include <functional>
#include <string>

namespace engine {

// How much a log line matters:
//  - Debug: what a developer follows while working on something (positions,
//    counters, which button was pressed); printed only when asked for.
//  - Info: a fact worth knowing about the run (old temporary files cleaned up).
//  - Warning: something failed and the program carries on without it (a
//    picture not found, a file that cannot be written).
//  - Error: the program cannot do what it was asked (no window, no GL).
enum class LogLevel { Debug, Info, Warning, Error };

// Writes one line at its level, printf-style. Lines of `printedFrom()` and above
// go to stderr; every line reaches the log sink.
void log(LogLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));
// A debug line.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logInfo(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Logs `message` as an error when `condition` is false and carries on.
void assertLog(bool condition, const char* message);

// The lowest level printed to stderr (default Info: debug lines stay quiet).
void setLogPrintedFrom(LogLevel level);
LogLevel logPrintedFrom();
// true: every line is printed, debug ones too; false: back to the default.
void setLogPrinting(bool everything);

// Receives every line (without a trailing newline) with its level; pass an
// empty function to remove it. Used by tests to check that a failure was reported.
void setLogSink(std::function<void(LogLevel, const std::string&)> sink);

}  // namespace engine
