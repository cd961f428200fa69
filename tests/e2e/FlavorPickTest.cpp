// The flavor shelves as a player meets them: play on the home screen leads
// through the loading overlay to the shelves, a tap on a picture chooses it,
// and the back key asks to start over and goes home through the overlay.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "autoplay/AutoplayPlaces.h"
#include "autoplay/AutoplayPlan.h"
#include "tests/e2e/GameProcess.h"

namespace {

// The number of times `text` occurs in `output` from `from` on.
int occurrences(const std::string& output, const std::string& text, size_t from = 0) {
    int count = 0;
    for (size_t at = output.find(text, from); at != std::string::npos;
         at = output.find(text, at + text.size())) {
        ++count;
    }
    return count;
}

}  // namespace

class FlavorPickAutoplay : public ::testing::TestWithParam<int> {};

// The run stops on the mixing screen. (That the tap lands on the picture of
// the chosen flavor is checked in-process, with the pictures' nodes.)
TEST_P(FlavorPickAutoplay, TapsThePictureOfTheChosenFlavorAndMovesOn) {
    const int flavor = GetParam();
    std::string folder = e2e::makeTempFolder();
    std::string script =
        e2e::writeScript(folder, "pick.txt", autoplay::autoplayScriptUntil(flavor, "mixing"));
    e2e::Run run = e2e::runGame({"--script", script, "--trace", "--screenshots", folder});
    EXPECT_EQ(run.status, 0) << run.output;
    size_t shelves = run.output.find("scene FlavorPickLayer");
    ASSERT_NE(shelves, std::string::npos) << run.output;
    EXPECT_TRUE(std::filesystem::exists(folder + "/flavor-pick.png"));
    EXPECT_EQ(std::filesystem::exists(folder + "/flavor-pick-last-shelf.png"),
              autoplay::places::isOnLastShelf(flavor));

    // A picture was hit: the game moves on to mixing.
    EXPECT_EQ(occurrences(run.output, "scene MixLayer", shelves), 1) << run.output;
    std::filesystem::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Shelves, FlavorPickAutoplay, ::testing::Values(6, 10),
                         [](const auto& info) { return "Flavor" + std::to_string(info.param); });

TEST(FlavorPick, BackOnTheShelvesAsksToStartOverAndYesGoesHomeThroughTheOverlay) {
    std::string folder = e2e::makeTempFolder();
    std::string path = folder + "/back.txt";
    // Play, the overlay, the showcase scroll; back, yes, the overlay again.
    char script[160];
    std::snprintf(script, sizeof script,
                  "wait 3.5\ntap %g %g\nwait 7\nkey back\nwait 0.3\n"
                  "screenshot question\ntap %g %g\nwait 1\nscreenshot overlay\nwait 5\nquit\n",
                  autoplay::places::kPlay.x, autoplay::places::kPlay.y,
                  autoplay::places::kDialogYes.x, autoplay::places::kDialogYes.y);
    std::ofstream(path) << script;
    e2e::Run run = e2e::runGame({"--trace", "--script", path, "--screenshots", folder});
    EXPECT_EQ(run.status, 0) << run.output;
    size_t shelves = run.output.find("scene FlavorPickLayer");
    ASSERT_NE(shelves, std::string::npos) << run.output;
    EXPECT_EQ(occurrences(run.output, "scene HomeLayer", shelves), 1) << run.output;
    EXPECT_EQ(occurrences(run.output, "scene MixLayer"), 0) << run.output;
    EXPECT_TRUE(std::filesystem::exists(folder + "/question.png"));
    EXPECT_TRUE(std::filesystem::exists(folder + "/overlay.png"));
    std::filesystem::remove_all(folder);
}
