// The executable as a user runs it: flags, scripts, trace and screenshots.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/e2e/GameProcess.h"

namespace {

std::string writeScript(const std::string& folder, const std::string& text) {
    return e2e::writeScript(folder, "script.txt", text);
}

}  // namespace

TEST(Host, AScriptRunsToItsQuitWithTraceAndScreenshots) {
    std::string folder = e2e::makeTempFolder();
    // The wait after quit must never be reached; a run that ignored quit would go on into it.
    std::string script = writeScript(folder,
                                     "# look, tap, look\nwait 0.5\nscreenshot first\ntap 320 480\n"
                                     "wait 0.2\nkey back\nshake 3\nbackground\nforeground\n"
                                     "screenshot second\nquit\nwait 100\n");
    // The shots folder does not exist yet, so the screenshots appear only if the game creates it.
    e2e::Run run =
        e2e::runGame({"--trace", "--script", script, "--screenshots", folder + "/shots"});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("scene "), std::string::npos) << run.output;
    EXPECT_TRUE(std::filesystem::exists(folder + "/shots/first.png"));
    EXPECT_TRUE(std::filesystem::exists(folder + "/shots/second.png"));
    std::filesystem::remove_all(folder);
}

TEST(Host, BadInputExitsWithStatusTwoAndSaysWhatWasExpected) {
    std::string folder = e2e::makeTempFolder();
    // Each case pairs arguments with a text the output must contain. In the script case the second
    // line, "tap 10", lacks a coordinate, so the message has to carry ":2:". Since runGame appends
    // its default flags after these, the bare --frames is followed by --data-dir rather than by
    // the end of the command.
    struct Case {
        std::vector<std::string> args;
        std::string expected;
    } cases[] = {
        {{"--no-such-flag"}, "--no-such-flag"},
        {{"--window", "wide"}, "--window"},
        {{"--frames"}, "--frames"},
        {{"--script", writeScript(folder, "wait 1\ntap 10\n")}, ":2:"},
        {{"--script", folder + "/missing.txt"}, "missing.txt"},
    };
    for (const Case& c : cases) {
        e2e::Run run = e2e::runGame(c.args);
        EXPECT_EQ(run.status, 2) << c.args[0] << ": " << run.output;
        EXPECT_NE(run.output.find(c.expected), std::string::npos) << run.output;
    }
    // The folder holds the bad script, so it stays until the last case has run.
    std::filesystem::remove_all(folder);
}

// No script or autoplay is given, so the frame limit alone has to end this run; otherwise runGame
// would keep waiting for output.
TEST(Host, FrameLimitEndsARunNormally) {
    e2e::Run run = e2e::runGame({"--frames", "5"});
    EXPECT_EQ(run.status, 0) << run.output;
    e2e::Run help = e2e::runGame({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("--autoplay"), std::string::npos);
}
