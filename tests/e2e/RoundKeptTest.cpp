// The round survives a kill: a child continues a kept round from the home
// screen, paints a frosting and places a sticker; the game is killed without
// a word (SIGKILL, as a phone kills a background app); at the next launch the
// child takes the offer and finds the decoration screen as it was, pixel for
// pixel.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "autoplay/AutoplayPlaces.h"
#include "core/RoundFile.h"
#include "screens/HomeLayer.h"
#include "tests/e2e/GameProcess.h"
#include "tests/support/Pixels.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
namespace places = autoplay::places;
constexpr float kUndoReach = 60;  // the undo button's half width and more, in window pixels

std::string tap(engine::Vec2 at) {
    return "tap " + std::to_string(at.x) + " " + std::to_string(at.y) + "\n";
}

std::string drag(places::Stroke stroke, double seconds) {
    return "drag " + std::to_string(stroke.from.x) + " " + std::to_string(stroke.from.y) + " " +
           std::to_string(stroke.to.x) + " " + std::to_string(stroke.to.y) + " " +
           std::to_string(seconds) + "\n";
}

// The splash, then the home screen with its offer; a tap on the kept cupcake.
std::string continueFromHome(const char* screenshot) {
    return "wait 3.5\nscreenshot " + std::string(screenshot) + "\n" + tap(HomeLayer::kContinueAt) +
           "wait 0.6\n";
}

// Starts the game on `script` with the data folder `data`; returns its pid.
pid_t startGame(const std::string& script, const std::string& data, const std::string& shots) {
    std::vector<std::string> args = {CK_GAME_BINARY, "--headless",    "--script", script,
                                     "--data-dir",   data,            "--assets", CK_TEST_ASSETS,
                                     "--screenshots", shots,          "--mute"};
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, CK_GAME_BINARY, nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    return pid;
}

// Waits (up to a minute) for `file` to appear.
bool waitForFile(const std::string& file) {
    for (int i = 0; i < 600; ++i) {
        if (fs::exists(file))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

}  // namespace

TEST(RoundKept, DecorationComesBackAfterAKillWithTheSamePixels) {
    std::string folder = e2e::makeTempFolder();
    std::string data = folder + "/data", shots = folder + "/shots";
    fs::create_directories(data);
    // A round kept on the cooling tray: it restarts there, with its flavor.
    std::vector<uint8_t> kept = RoundFile::encode({3, "CookDoneLayer", {}});
    std::ofstream(data + "/" + RoundFile::kName, std::ios::binary)
        .write(reinterpret_cast<const char*>(kept.data()), static_cast<std::streamsize>(kept.size()));

    std::string decorate = continueFromHome("home-offer") + tap(places::kNext) + "wait 1\n" +
                           tap(places::typeIcon(0)) + "wait 0.4\n" + tap(places::unitFrame(1)) +
                           "wait 0.5\n";
    for (const places::Stroke& stroke : places::kFrostingStrokes)
        decorate += drag(stroke, 0.4);
    decorate += tap(places::typeIcon(3)) + "wait 0.4\n" + tap(places::unitFrame(1)) + "wait 0.5\n" +
                drag(places::kNewSpecialtyOntoCake, 0.5) + "wait 2\nscreenshot before\nhold 60\n";
    pid_t game = startGame(e2e::writeScript(folder, "decorate.txt", decorate), data, shots);
    ASSERT_GT(game, 0);
    bool shot = waitForFile(shots + "/before.png");
    kill(game, SIGKILL);
    int status = 0;
    waitpid(game, &status, 0);
    ASSERT_TRUE(shot) << "the first run never reached its screenshot";
    ASSERT_TRUE(WIFSIGNALED(status));

    std::string resume = continueFromHome("home-offer-again") + "wait 1.5\nscreenshot after\nquit\n";
    e2e::Run run = e2e::runGame({"--script", e2e::writeScript(folder, "resume.txt", resume),
                                 "--data-dir", data, "--screenshots", shots, "--mute", "--trace"});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("scene DecorationLayer"), std::string::npos) << run.output;

    testsupport::Pixels before = testsupport::readPicture(shots + "/before.png");
    testsupport::Pixels after = testsupport::readPicture(shots + "/after.png");
    ASSERT_GT(before.width, 0);
    EXPECT_EQ(before.width, after.width);
    EXPECT_EQ(before.height, after.height);
    // Every pixel but the undo button's: the steps before the kill are not kept,
    // so it waits, greyed, for the next change.
    const engine::Vec2 undo = places::kLastPage;
    size_t differ = 0;
    for (int y = 0; y < before.height; ++y)
        for (int x = 0; x < before.width; ++x) {
            bool onUndo = std::abs(x - undo.x) <= kUndoReach &&
                          std::abs(before.height - y - undo.y) <= kUndoReach;
            differ += !onUndo && before.at(x, y) != after.at(x, y);
        }
    EXPECT_EQ(differ, 0u) << "the decoration screen differs after the relaunch";
    fs::remove_all(folder);
}
