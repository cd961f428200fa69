/*
 * Installs a log sink that appends to this object's list; the destructor replaces it, since the
 * lambda holds `this`.
 */
#include "tests/support/LogCapture.h"

namespace testsupport {

LogCapture::LogCapture() {
    engine::setLogSink([this](engine::LogLevel level, const std::string& line) {
        if (level >= engine::LogLevel::Warning)
            lines_.push_back(line);
    });
}

LogCapture::~LogCapture() {
    engine::setLogSink({});
}

int LogCapture::count(const std::string& text) const {
    int n = 0;
    // A line counts once, however often it holds the text.
    for (const std::string& line : lines_)
        n += line.find(text) != std::string::npos;
    return n;
}

}  // namespace testsupport
