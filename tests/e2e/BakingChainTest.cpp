// The baking chain as autoplay plays it: from the loading page through the
// shelves, mixing, pouring and baking to the cooling tray (where the run
// stops), on a 2:3 window and on a tall one (where the next buttons sit lower
// in the design area).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "autoplay/AutoplayPlaces.h"
#include "autoplay/AutoplayPlan.h"
#include "flow/GameRound.h"
#include "tests/e2e/GameProcess.h"
#include "tests/support/Pixels.h"

namespace {

struct Shape {
    int width, height;   // the window's size in pixels
    float designHeight;  // the window's height in design units (640 wide)
};

// The colour of design point (x, y) of the centred 640 x 960 area in a screenshot.
engine::Color4B pixel(const std::string& path, const Shape& shape, float x, float y) {
    testsupport::Pixels shot = testsupport::readPicture(path);
    float scale = static_cast<float>(shot.width) / 640;
    float offset = (shape.designHeight - 960) / 2;
    return shot.at(static_cast<int>(x * scale),
                   static_cast<int>((shape.designHeight - (y + offset)) * scale));
}

// The pan's empty cups are slate blue; batter and cupcakes are brown (Brownie).
bool brown(engine::Color4B c) {
    return c.r > c.b + 30;
}

}  // namespace

class BakingChain : public ::testing::TestWithParam<Shape> {};

TEST_P(BakingChain, AutoplayBakesSixCupcakesFromTheLoadingPageToTheCoolingTray) {
    const Shape& shape = GetParam();
    std::string folder = e2e::makeTempFolder();
    std::string script = e2e::writeScript(
        folder, "baking.txt",
        autoplay::autoplayScriptUntil(1, "cooling-tray", shape.width, shape.height));
    std::string window = std::to_string(shape.width) + "x" + std::to_string(shape.height);
    e2e::Run run =
        e2e::runGame({"--script", script, "--trace", "--window", window, "--screenshots", folder});
    EXPECT_EQ(run.status, 0) << run.output;

    // The round's steps up to the cooling tray, in their order.
    size_t at = 0;
    for (const Step& step : gameRound().steps) {
        size_t found = run.output.find(std::string("scene ") + step.name + "\n", at);
        ASSERT_NE(found, std::string::npos) << step.name << " after " << at << "\n" << run.output;
        at = found;
        if (std::string_view(step.name) == "CookDoneLayer")
            break;
    }
    for (const char* shot :
         {"mixing-stirring", "mixing-done", "pouring-cup-growing", "pouring-done", "baking-oven",
          "baking-cupcakes-dropping", "baking-done", "cooling-tray"}) {
        EXPECT_TRUE(std::filesystem::exists(folder + "/" + shot + ".png")) << shot;
    }

    // Every cup is filled after pouring, and empty again once the cupcakes are out.
    for (int i = 0; i < 6; ++i) {
        engine::Vec2 cup = autoplay::places::cup(i);
        EXPECT_FALSE(brown(pixel(folder + "/pouring.png", shape, cup.x, cup.y)));
        EXPECT_TRUE(brown(pixel(folder + "/pouring-done.png", shape, cup.x, cup.y)));
        EXPECT_TRUE(brown(pixel(folder + "/baking-pan-out.png", shape, cup.x, cup.y)));
        EXPECT_FALSE(brown(pixel(folder + "/baking-done.png", shape, cup.x, cup.y)))
            << cup.x << "," << cup.y;
    }
    std::filesystem::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Windows, BakingChain,
                         ::testing::Values(Shape{640, 960, 960}, Shape{720, 1600, 1600 / 1.125f}),
                         [](const auto& info) {
                             return info.index == 0 ? std::string("TwoByThree")
                                                    : std::string("Tall");
                         });
