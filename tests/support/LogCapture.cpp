/*
 * Appends the engine's log lines to a list through a sink that holds `this`, which is why the
 * destructor must replace the sink.
 */
#include "tests/support/LogCapture.h"

#include "engine/base/Log.h"

namespace testsupport {

LogCapture::LogCapture() {
    engine::setLogSink([this](const std::string& line) { lines_.push_back(line); });
}

LogCapture::~LogCapture() {
    engine::setLogSink({});
}

int LogCapture::count(const std::string& text) const {
    int n = 0;
    for (const std::string& line : lines_)
        n += line.find(text) != std::string::npos;
    return n;
}

}  // namespace testsupport
