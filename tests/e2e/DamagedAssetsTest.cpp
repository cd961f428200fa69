// A round played with a file missing that the round cannot do without: the
// splash animation, the decoration catalogue, the font, the button pictures.
// Each goes on to the end, with plain stand-ins for what could not load.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "autoplay/AutoplayPlan.h"
#include "tests/e2e/GameProcess.h"

namespace fs = std::filesystem;

namespace {

struct Damage {
    const char* name;
    std::vector<std::string> missing;  // paths below the asset folder
};

const Damage kDamages[] = {
    {"SplashAnimation", {"tavvi/tavvi.ExportJson"}},
    {"Catalogue", {"MakeTypesConfig.plist", "Make12UnitsConfig.plist"}},
    {"Font", {"dialog/Helvetica_Rounded_LT_Bold.ttf"}},
    {"EveryButton",
     {"start/btn_play.png", "start/btn_fav.png", "start/btn_more games.png", "start/btn_sound.png",
      "start/btn_sound_h.png", "start/btn_next.png", "start/btn_home.png", "start/btn_reset.png",
      "start/btn_last.png", "start/btn_fav_h.png", "start/btn_more games_h.png",
      "start/btn_delate.png", "dialog/ui02_btn_yes.png", "dialog/ui02_btn_no.png",
      "dialog/ui02_btn_ok.png"}},
};

void PrintTo(const Damage& damage, std::ostream* out) {
    *out << damage.name;
}

// A copy of the test assets made of links to them, without `missing`.
std::string assetsWithout(const std::string& folder, const std::vector<std::string>& missing) {
    fs::path copy = fs::path(folder) / "assets";
    for (const auto& entry : fs::recursive_directory_iterator(CK_TEST_ASSETS)) {
        fs::path target = copy / fs::relative(entry.path(), CK_TEST_ASSETS);
        if (entry.is_directory())
            fs::create_directories(target);
        else
            fs::create_symlink(entry.path(), target);
    }
    for (const std::string& name : missing)
        fs::remove(copy / name);
    return copy.string();
}

// The screens a run's trace names, in order.
std::vector<std::string> scenesIn(const std::string& output) {
    std::vector<std::string> scenes;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("scene ", 0) == 0)
            scenes.push_back(line.substr(6));
    }
    return scenes;
}

class DamagedAssets : public testing::TestWithParam<Damage> {};

}  // namespace

TEST_P(DamagedAssets, TheRoundPlaysThrough) {
    std::string folder = e2e::makeTempFolder();
    std::string assets = assetsWithout(folder, GetParam().missing);
    e2e::Run run = e2e::runGame({"--autoplay", "--trace", "--assets", assets, "--screenshots",
                                 folder + "/shots", "--flavor", "4"});
    EXPECT_EQ(run.status, 0) << run.output;
    // Every screen of the round shows, in its order (the warnings about what
    // is missing come between the trace's lines).
    EXPECT_EQ(scenesIn(run.output), autoplay::autoplayScenes()) << run.output;
    fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Missing, DamagedAssets, testing::ValuesIn(kDamages),
                         [](const testing::TestParamInfo<Damage>& info) {
                             return std::string(info.param.name);
                         });
