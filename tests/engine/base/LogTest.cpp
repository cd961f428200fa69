// Log levels: debug lines stay quiet unless asked for, the others are printed
// with their level, and the sink hears every line with its level.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/base/Log.h"

namespace {

using engine::LogLevel;

class LogTest : public ::testing::Test {
  protected:
    void TearDown() override {
        engine::setLogPrinting(false);
        engine::setLogSink({});
    }
    // What stderr shows of one line at each level.
    static std::string printedLines() {
        ::testing::internal::CaptureStderr();
        engine::log("a debug line %d", 1);
        engine::logInfo("an info line");
        engine::logWarning("a warning %s", "here");
        engine::logError("an error\n");
        return ::testing::internal::GetCapturedStderr();
    }
};

TEST_F(LogTest, DebugLinesArePrintedOnlyWhenAskedFor) {
    EXPECT_EQ(printedLines(), "an info line\nwarning: a warning here\nerror: an error\n");
    engine::setLogPrinting(true);
    EXPECT_EQ(printedLines(),
              "a debug line 1\nan info line\nwarning: a warning here\nerror: an error\n");
    engine::setLogPrintedFrom(LogLevel::Error);
    EXPECT_EQ(printedLines(), "error: an error\n");
}

TEST_F(LogTest, TheSinkHearsEveryLineWithItsLevelPrintedOrNot) {
    std::vector<std::pair<LogLevel, std::string>> heard;
    engine::setLogSink(
        [&](LogLevel level, const std::string& line) { heard.emplace_back(level, line); });
    engine::setLogPrintedFrom(LogLevel::Error);
    printedLines();
    engine::assertLog(false, "two and two");
    std::vector<std::pair<LogLevel, std::string>> expected = {
        {LogLevel::Debug, "a debug line 1"},
        {LogLevel::Info, "an info line"},
        {LogLevel::Warning, "a warning here"},
        {LogLevel::Error, "an error"},
        {LogLevel::Error, "assertion failed: two and two"}};
    EXPECT_EQ(heard, expected);
}

}  // namespace
