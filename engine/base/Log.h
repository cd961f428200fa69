#pragma once

#include <functional>
#include <string>

namespace engine {

// Writes one debug line, printf-style. Lines always reach the log sink (tests
// read them there); they are printed to stderr only when printing is on.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Logs `message` when `condition` is false and carries on.
void assertLog(bool condition, const char* message);

// Turns printing of log lines to stderr on or off (default: off).
void setLogPrinting(bool enabled);

// Receives every log line (without a trailing newline); pass an empty function
// to remove it. Used by tests to check that a failure was reported.
void setLogSink(std::function<void(const std::string&)> sink);

}  // namespace engine
