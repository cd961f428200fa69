// The front screens as a player meets them: launch, home, the exit question,
// and the sound switch remembered from one run to the next.
#include <gtest/gtest.h>

#include <cstdio>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "autoplay/AutoplayPlaces.h"
#include "tests/e2e/GameProcess.h"
#include "tests/support/Pixels.h"

namespace {

// "X Y" of a design point, for a script line (the 640 x 960 window needs no offset).
std::string scriptPoint(engine::Vec2 at) {
    char text[32];
    std::snprintf(text, sizeof text, "%g %g", at.x, at.y);
    return text;
}

const std::string kSoundSwitch = scriptPoint(autoplay::places::kSoundSwitch);
const std::string kExitYes = scriptPoint(autoplay::places::kDialogYes);

std::string readFile(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The colour at (x, y) from the top-left of a screenshot.
engine::Color4B pixel(const std::string& path, int x, int y) {
    return testsupport::readPicture(path).at(x, y);
}

bool bluish(engine::Color4B c) {
    return c.b > c.r + 60;
}

}  // namespace

TEST(FrontScreens, LaunchReachesHomeAndYesToTheExitQuestionEndsTheGame) {
    std::string folder = e2e::makeTempFolder();
    std::string script =
        e2e::writeScript(folder, "exit.txt",
                         std::string("wait 3.5\nkey back\nwait 0.5\nscreenshot question\ntap ") +
                             kExitYes + "\nwait 2\nscreenshot still-running\n");
    e2e::Run run = e2e::runGame({"--trace", "--script", script, "--screenshots", folder});
    EXPECT_EQ(run.status, 0) << run.output;
    size_t loading = run.output.find("scene LoadingPage");
    size_t home = run.output.find("scene HomeLayer");
    EXPECT_NE(loading, std::string::npos) << run.output;
    EXPECT_NE(home, std::string::npos) << run.output;
    EXPECT_LT(loading, home);
    EXPECT_TRUE(std::filesystem::exists(folder + "/question.png"));
    EXPECT_FALSE(std::filesystem::exists(folder + "/still-running.png")) << "the game did not end";
    std::filesystem::remove_all(folder);
}

TEST(FrontScreens, TheSoundSwitchIsRememberedAcrossRuns) {
    std::string folder = e2e::makeTempFolder();
    std::string data = folder + "/data";
    std::string off = e2e::writeScript(
        folder, "off.txt",
        std::string("wait 3.5\nscreenshot before\ntap ") + kSoundSwitch + "\nwait 0.2\nquit\n");
    e2e::Run first = e2e::runGame({"--script", off, "--data-dir", data, "--screenshots", folder});
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_NE(readFile(data + "/settings.json").find("\"audioStatus\": false"), std::string::npos)
        << readFile(data + "/settings.json");

    std::string on = e2e::writeScript(
        folder, "on.txt",
        std::string("wait 3.5\nscreenshot after\ntap ") + kSoundSwitch + "\nwait 0.2\nquit\n");
    e2e::Run second = e2e::runGame({"--script", on, "--data-dir", data, "--screenshots", folder});
    ASSERT_EQ(second.status, 0) << second.output;
    // The switch is blue when on and grey when off, on its left edge.
    EXPECT_TRUE(bluish(pixel(folder + "/before.png", 32, 64)));
    EXPECT_FALSE(bluish(pixel(folder + "/after.png", 32, 64)));
    EXPECT_NE(readFile(data + "/settings.json").find("\"audioStatus\": true"), std::string::npos);
    std::filesystem::remove_all(folder);
}
