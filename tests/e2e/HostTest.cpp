// The executable as a user runs it: flags, scripts, trace and screenshots.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/e2e/GameProcess.h"

namespace {

// Each script goes to the same name, script.txt, so a folder holds one script at a time; the tests
// here each write one into a fresh folder.
std::string writeScript(const std::string& folder, const std::string& text) {
    return e2e::writeScript(folder, "script.txt", text);
}

}  // namespace

// The `wait 100` after `quit` is there to be skipped: the run has to end at `quit`. The second
// screenshot comes after the key, shake, background and foreground steps, so its file shows that
// the script got past them.
TEST(Host, AScriptRunsToItsQuitWithTraceAndScreenshots) {
    std::string folder = e2e::makeTempFolder();
    std::string script = writeScript(folder,
                                     "# look, tap, look\nwait 0.5\nscreenshot first\ntap 320 480\n"
                                     "wait 0.2\nkey back\nshake 3\nbackground\nforeground\n"
                                     "screenshot second\nquit\nwait 100\n");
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
    struct Case {
        std::vector<std::string> args;
        // A piece of text the output must contain: the flag at fault, the script's line number or
        // the file's name.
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
    std::filesystem::remove_all(folder);
}

// No script is given here, so the frame count alone has to end the first run.
TEST(Host, FrameLimitEndsARunNormally) {
    e2e::Run run = e2e::runGame({"--frames", "5"});
    EXPECT_EQ(run.status, 0) << run.output;
    e2e::Run help = e2e::runGame({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("--autoplay"), std::string::npos);
}

// Headless frames draw the window only for a screenshot; drawing every frame
// (as a window does) shows the same pictures.
TEST(Host, ScreenshotsAreTheSameWhetherEveryFrameIsDrawnOrNot) {
    std::string folder = e2e::makeTempFolder();
    std::string script = writeScript(folder,
                                     "wait 1\nscreenshot splash\nwait 3\nscreenshot home\n"
                                     "tap 320 190\nwait 1.5\nscreenshot after-tap\n");
    for (const char* mode : {"every", "some"}) {
        // Each mode has its own screenshot folder; with a shared one the second run would write
        // over the first run's pictures.
        std::vector<std::string> args = {"--script", script, "--screenshots", folder + "/" + mode};
        if (std::string(mode) == "every")
            args.push_back("--every-frame");
        e2e::Run run = e2e::runGame(args);
        ASSERT_EQ(run.status, 0) << run.output;
    }
    for (const char* shot : {"splash", "home", "after-tap"}) {
        std::string every = folder + "/every/" + shot + ".png";
        std::string some = folder + "/some/" + shot + ".png";
        std::ifstream a(every, std::ios::binary), b(some, std::ios::binary);
        std::string bytesA((std::istreambuf_iterator<char>(a)), {});
        std::string bytesB((std::istreambuf_iterator<char>(b)), {});
        // A file that cannot be opened reads as empty, so without this check two missing
        // screenshots would pass as equal.
        EXPECT_FALSE(bytesA.empty()) << shot;
        // Compared inside EXPECT_TRUE, so that a failure prints the screenshot's name and not the
        // raw PNG bytes.
        EXPECT_TRUE(bytesA == bytesB) << shot << " differs";
    }
    std::filesystem::remove_all(folder);
}
