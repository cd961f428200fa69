// The baking chain as autoplay plays it: from the loading page through the
// shelves, mixing, pouring and baking to the cooling tray, on a 2:3 window and
// on a tall one (where the next buttons sit lower in the design area).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "autoplay/AutoplayPlaces.h"
#include "flow/GameRound.h"
#include "tests/e2e/rounds/PlayedRound.h"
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
    const e2e::PlayedRound& round =
        e2e::playedRound(std::to_string(shape.width) + "x" + std::to_string(shape.height));
    EXPECT_EQ(round.status, 0) << round.output;

    // The round's steps up to the cooling tray, in their order.
    size_t at = 0;
    for (const Step& step : gameRound().steps) {
        size_t found = round.output.find(std::string("scene ") + step.name + "\n", at);
        ASSERT_NE(found, std::string::npos) << step.name << " after " << at << "\n" << round.output;
        at = found;
        if (std::string_view(step.name) == "CookDoneLayer")
            break;
    }
    for (const char* shot :
         {"mixing-stirring", "mixing-done", "pouring-cup-growing", "pouring-done", "baking-oven",
          "baking-cupcakes-dropping", "baking-done", "cooling-tray"}) {
        EXPECT_TRUE(std::filesystem::exists(round.shot(shot))) << shot;
    }

    // Every cup is filled after pouring, and empty again once the cupcakes are out.
    for (int i = 0; i < 6; ++i) {
        engine::Vec2 cup = autoplay::places::cup(i);
        EXPECT_FALSE(brown(pixel(round.shot("pouring"), shape, cup.x, cup.y)));
        EXPECT_TRUE(brown(pixel(round.shot("pouring-done"), shape, cup.x, cup.y)));
        EXPECT_TRUE(brown(pixel(round.shot("baking-pan-out"), shape, cup.x, cup.y)));
        EXPECT_FALSE(brown(pixel(round.shot("baking-done"), shape, cup.x, cup.y)))
            << cup.x << "," << cup.y;
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, BakingChain,
                         ::testing::Values(Shape{640, 960, 960}, Shape{720, 1600, 1600 / 1.125f}),
                         [](const auto& info) {
                             return info.index == 0 ? std::string("TwoByThree")
                                                    : std::string("Tall");
                         });
