#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/e2e/GameProcess.h"
#include "tests/support/ScopedHome.h"

namespace fs = std::filesystem;

// A copy into Pictures that a kill cut off left its temporary file there: the
// next start of the game removes it, and nothing else of the folder.
TEST(PicturesFolder, TheNextStartRemovesTheCopiesAKillCutOff) {
    std::string folder = e2e::makeTempFolder();
    testsupport::ScopedHome home(folder + "/home");
    std::string pictures = home.path() + "/Pictures";
    fs::create_directories(pictures);
    const std::string leftover = "Cupcake Kitchen 2026-12-30 3.png.tmp-Qw3rTy";
    const std::string kept[] = {"Cupcake Kitchen 2026-12-30 3.png", "holiday.png.tmp-Qw3rTy"};
    std::ofstream(pictures + "/" + leftover) << "half a picture";
    for (const std::string& name : kept)
        std::ofstream(pictures + "/" + name) << "keep";

    e2e::Run run = e2e::runGame({"--frames", "2"});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_FALSE(fs::exists(pictures + "/" + leftover));
    for (const std::string& name : kept)
        EXPECT_TRUE(fs::exists(pictures + "/" + name)) << name;
    fs::remove_all(folder);
}
