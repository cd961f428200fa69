#pragma once

#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace testsupport {

// Collects the engine's warnings and errors while it lives, so a test can
// check that a failure was reported (and reported once). Debug and info lines
// are not collected: tests check what the program does, not what it says
// while doing it.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    // Number of lines containing `text`.
    int count(const std::string& text) const;
    void clear() { lines_.clear(); }

  private:
    std::vector<std::string> lines_;
};

}  // namespace testsupport
